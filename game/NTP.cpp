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

// The waiting callback is kept in the fetcher, not in a routine's copy of it, so a retry every few
// seconds while offline costs no new heap block.
void NTP::GetTimestamp(std::function<void(std::optional<int64_t>)> callback) {
    on_seconds_ = std::move(callback);
    on_date_ = nullptr;
    fetch();
}

void NTP::GetTimestamp(std::function<void(std::optional<DateTime>)> callback) {
    on_date_ = std::move(callback);
    on_seconds_ = nullptr;
    fetch();
}

void NTP::fetch() {
    cancelRequest();
    sent_ = DateTimeExtension::Timestamp(now());
    routine_ = StartCoroutine(Get([this](std::optional<NictResponse> r) { fetched(r); }));
}

void NTP::fetched(const std::optional<NictResponse>& r) {
    routine_ = {}; // done: a fetch started from the callback must not stop this routine
    // Taken out first: the callback may start the next fetch, which sets a new one.
    auto seconds = std::move(on_seconds_);
    auto date = std::move(on_date_);
    on_seconds_ = nullptr;
    on_date_ = nullptr;
    std::optional<double> estimate;
    if (r) {
        const int64_t received = DateTimeExtension::Timestamp(now());
        // The server answered about halfway through the round trip.
        estimate = r->st + static_cast<double>(received - sent_) * 0.5;
        // Whole seconds from 1 up: 0 stands for "no time known" in the game state.
        if (!(*estimate >= 1 && *estimate <= kLatestUnixSeconds)) {
            Log::warning("network time: the local clock jumped during the fetch; no time taken");
            estimate.reset();
        }
    }
    if (seconds) {
        if (!estimate) return seconds(std::nullopt);
        seconds(static_cast<int64_t>(*estimate)); // toward zero
    } else if (date) {
        if (!estimate) return date(std::nullopt);
        date(DateTime::FromUnixSeconds(*estimate).ToLocalTime());
    }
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
    // One request at a time: the reply lands in the fetcher's own slot, whose text buffers are reused
    // from one request to the next. The client (and so any reply still due) lives no longer than the
    // fetcher; an earlier request still out is dropped so its reply cannot land in this one's slot.
    if (request_) client_->cancel(request_);
    replied_ = false;
    request_ = client_->get(NTP_URL, [this](const HttpResponse& r) {
        reply_ = r;
        replied_ = true;
    });
    co_await WaitUntil([this] { return replied_; });
    request_ = 0;
    callback(readReply(reply_));
}

std::optional<NictResponse> NTP::checkReply(const HttpResponse& r, std::string& why) {
    std::optional<NictResponse> out;
    if (r.isNetworkError) {
        why.assign("no reply (").append(r.error).append(")"); // in place: offline, this comes every retry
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
    std::string& why = why_;
    why.clear();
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

void NTP::cancelRequest() {
    if (request_ && client_) client_->cancel(request_);
    request_ = 0;
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
}

void NTP::cancel() {
    cancelRequest();
    on_seconds_ = nullptr;
    on_date_ = nullptr;
}

void NTP::OnDisable() {
    cancel();
}
