#pragma once
#include "game/DateTimeExtension.h"
#include "game/NictResponse.h"
#include "platform/core/Component.h"
#include "platform/net/HttpClient.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Fetches the current time from the network time service (a JSON endpoint answering {"st": unix time}),
// so time away from the game is measured without trusting the device clock.
//
// One fetch at a time: starting a fetch drops the one still waiting, whose callback then never runs.
class NTP : public Component {
public:
    // The time service's address, shared by every fetcher. Empty: no service, every fetch fails.
    static inline std::string NTP_URL;
    // How the service is reached: trusted certificates, timeouts, the largest reply taken.
    static HttpClient::Settings defaultHttpSettings();
    static inline HttpClient::Settings http_settings = defaultHttpSettings();
    // The local clock the round trip is measured on; empty means DateTime::Now (tests set their own).
    static inline std::function<DateTime()> local_clock;

    // The address to use: the command line's, else $ORVANE_TIME_URL, else the packaged settings file
    // (settings.json, "time_url") — except headless, where only an address given on purpose is used, so
    // test runs never reach the public service.
    static std::string resolveUrl(const std::optional<std::string>& commandLine, bool headless);

    // Calls back with the network time in Unix seconds, or none when there was no usable reply.
    void GetTimestamp(std::function<void(std::optional<int64_t>)> callback);
    // The same moment as a local date-time (with the fraction of a second); none on failure.
    void GetTimestamp(std::function<void(std::optional<DateTime>)> callback);
    // The request itself: GET NTP_URL, then the reply, or none when it failed or is not a time reply.
    Routine Get(std::function<void(std::optional<NictResponse>)> callback);

    // A request is out and its reply has not come back yet.
    bool isFetching() const { return request_ != 0; }

    // Replies below zero or beyond the year 9999 are no time at all.
    static constexpr double kLatestUnixSeconds = 253402300799.0;

protected:
    void OnDisable() override;

private:
    static DateTime now();
    // Starts a fetch for the callback set (dropping the one still waiting, not its callback).
    void fetch();
    void fetched(const std::optional<NictResponse>& r);
    std::optional<NictResponse> readReply(const HttpResponse& r);
    // Stops the request and its routine.
    void cancelRequest();
    // ...and forgets the callback waiting for it.
    void cancel();

    std::unique_ptr<HttpClient> client_;
    HttpClient::RequestId request_ = 0;
    RoutineHandle routine_;
    // The fetch waiting: whom to tell (one of the two forms), and when it was sent.
    std::function<void(std::optional<int64_t>)> on_seconds_;
    std::function<void(std::optional<DateTime>)> on_date_;
    int64_t sent_ = 0;
    // The last reply and why it was no time, kept so their text buffers are reused.
    HttpResponse reply_;
    bool replied_ = false;
    std::string why_;
    // A run of failed fetches is logged once, and again when the service answers.
    bool failing_ = false;
    bool warned_no_url_ = false;

public:
    // Whether the address is one the game asks: HTTPS only.
    static bool isHttps(const std::string& url);
    // The reply as a time, or none with the reason: a network error, an error status, a body too large,
    // not a time reply, or a time that is no time of day.
    static std::optional<NictResponse> checkReply(const HttpResponse& r, std::string& why);
    static constexpr size_t kMaxReplyBytes = 64 * 1024;
};
