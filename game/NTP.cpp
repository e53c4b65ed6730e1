#include "game/NTP.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

HttpClient::Settings NTP::defaultHttpSettings() {
    HttpClient::Settings s;
    s.connectTimeout = 5s;
    s.totalTimeout = 10s;
    // A time reply is a line of JSON; anything much larger is not one.
    s.maxBodyBytes = 64 * 1024;
    return s;
}

std::string NTP::resolveUrl(const std::optional<std::string>& commandLine, bool headless) {
    if (commandLine) return *commandLine;
    if (const char* env = std::getenv("ORVANE_TIME_URL")) return env;
    if (headless) return {};
    const std::string path = Paths::join(Paths::assets(), "settings.json");
    std::ifstream in(path, std::ios::binary);
    const nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    auto url = j.is_object() ? j.find("time_url") : j.end();
    if (!j.is_object() || url == j.end() || !url->is_string()) {
        Log::error("network time: " + path + " has no \"time_url\"; the offline reward is off");
        return {};
    }
    return url->get<std::string>();
}

DateTime NTP::now() {
    return local_clock ? local_clock() : DateTime::Now();
}

void NTP::GetTimestamp(std::function<void(std::optional<int64_t>)> callback) {
    fetch([callback = std::move(callback)](std::optional<double> estimate) {
        if (!estimate) return callback(std::nullopt);
        callback(static_cast<int64_t>(*estimate)); // toward zero
    });
}

void NTP::GetTimestamp(std::function<void(std::optional<DateTime>)> callback) {
    fetch([callback = std::move(callback)](std::optional<double> estimate) {
        if (!estimate) return callback(std::nullopt);
        callback(DateTime::FromUnixSeconds(*estimate).ToLocalTime());
    });
}

void NTP::fetch(std::function<void(std::optional<double>)> callback) {
    cancel();
    const int64_t sent = DateTimeExtension::Timestamp(now());
    routine_ =
        StartCoroutine(Get([this, sent, callback = std::move(callback)](std::optional<NictResponse> r) {
            routine_ = {}; // done: a fetch started from the callback must not stop this routine
            if (!r) return callback(std::nullopt);
            const int64_t received = DateTimeExtension::Timestamp(now());
            // The server answered about halfway through the round trip.
            const double estimate = r->st + static_cast<double>(received - sent) * 0.5;
            // Whole seconds from 1 up: 0 stands for "no time known" in the game state.
            if (!(estimate >= 1 && estimate <= kLatestUnixSeconds)) {
                Log::warning("network time: the local clock jumped during the fetch; no time taken");
                return callback(std::nullopt);
            }
            callback(estimate);
        }));
}

bool NTP::isHttps(const std::string& url) {
    static constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

Routine NTP::Get(std::function<void(std::optional<NictResponse>)> callback) {
    if (NTP_URL.empty()) {
        if (!warned_no_url_) Log::info("network time: no time service address is set; no time is fetched");
        warned_no_url_ = true;
        co_await NextFrame{};
        callback(std::nullopt);
        co_return;
    }
    // The time decides the diamonds paid for the time away: a reply anyone on the way could forge is no
    // time. Only a checked HTTPS address is asked.
    if (!isHttps(NTP_URL)) {
        if (!warned_no_url_)
            Log::warning("network time: refused the time service address " + NTP_URL +
                         ", which is not HTTPS; no time is fetched");
        warned_no_url_ = true;
        co_await NextFrame{};
        callback(std::nullopt);
        co_return;
    }
    if (!client_) client_ = std::make_unique<HttpClient>(http_settings);
    auto reply = std::make_shared<std::optional<HttpResponse>>();
    request_ = client_->get(NTP_URL, [reply](const HttpResponse& r) { *reply = r; });
    // The wait holds a plain pointer: the frame's `reply` keeps the slot alive.
    const std::optional<HttpResponse>* slot = reply.get();
    co_await WaitUntil([slot] { return slot->has_value(); });
    request_ = 0;
    callback(readReply(**reply));
}

std::optional<NictResponse> NTP::checkReply(const HttpResponse& r, std::string& why) {
    std::optional<NictResponse> out;
    if (r.isNetworkError) {
        why = "no reply (" + r.error + ")";
    } else if (r.status < 200 || r.status > 299) {
        why = "HTTP status " + std::to_string(r.status);
    } else if (r.body.size() > kMaxReplyBytes) {
        why = "a reply of " + std::to_string(r.body.size()) + " bytes, far more than a time";
    } else if ((out = NictResponse::FromJson(r.text(), &why)) &&
               !(out->st > 0 && out->st <= kLatestUnixSeconds)) {
        why = "the reply's time " + NumberFormat::general(out->st) + " is not a time of day";
        out.reset();
    }
    return out;
}

std::optional<NictResponse> NTP::readReply(const HttpResponse& r) {
    std::string why;
    std::optional<NictResponse> out = checkReply(r, why);
    if (!out) {
        // Retries come every few seconds while offline: one line per run of failures.
        if (!failing_) Log::warning("network time: " + why + " from " + NTP_URL + "; no time taken");
        failing_ = true;
    } else if (failing_) {
        Log::info("network time: the time service answers again");
        failing_ = false;
    }
    return out;
}

void NTP::cancel() {
    if (request_ && client_) client_->cancel(request_);
    request_ = 0;
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
}

void NTP::OnDisable() {
    cancel();
}
