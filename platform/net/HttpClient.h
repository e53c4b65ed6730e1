#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// The outcome of one GET.
struct HttpResponse {
    // No usable reply: the address was bad, the connection or the TLS handshake failed (an untrusted
    // certificate included), the time ran out, or the body was larger than allowed.
    bool isNetworkError = true;
    // The HTTP status of the reply (0 when none came). An error status is a reply, not a network error.
    long status = 0;
    // The body's bytes; empty on a network error.
    std::string body;
    // Why it failed, for the log; empty on success.
    std::string error;

    // The body read as UTF-8 text (a leading byte-order mark dropped).
    std::string_view text() const;
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

// HTTP(S) GET on libcurl. get() runs on a worker thread and hands its result to the main loop
// (MainThread::post), so the callback runs between frames on the main thread like any game code.
// Certificates are always verified. Destroying the client stops its requests; callbacks still due
// never run. Used from the main thread (getBlocking from any thread).
class HttpClient {
public:
    struct Settings {
        // Trusted certificates (a PEM file); empty means the system's.
        std::string caFile;
        std::chrono::milliseconds connectTimeout{10'000};
        // For the whole request, connection and body included.
        std::chrono::milliseconds totalTimeout{30'000};
        // A reply body beyond this is cut off and reported as a network error.
        size_t maxBodyBytes = size_t(8) << 20;
        // Redirects are followed to https addresses only.
        long maxRedirects = 3;
        std::string userAgent = "Orvane/1";
    };
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    explicit HttpClient(Settings settings);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    const Settings& settings() const { return settings_; }

    // Starts a GET; done gets the result on the main thread, unless cancelled first. Once a few requests
    // have been made, starting one takes no new heap block on the calling thread (a retry loop stays
    // allocation-free) as long as `done` fits std::function's own room (a lambda holding a pointer or two).
    RequestId get(const std::string& url, Callback done);
    // The request's callback will not run; a transfer still going is stopped.
    void cancel(RequestId id);
    // Requests started whose callback has not run yet.
    size_t pending() const { return main_->callbacks.size(); }

    // A GET on the calling thread, returning when it is done (for start-up, before the frame loop).
    HttpResponse getBlocking(const std::string& url) const;

private:
    struct Worker;
    // Main-thread side: the callbacks still due (a handful at most, so a plain list whose room is kept).
    // Results posted after the client is gone find it expired.
    struct MainSide {
        std::vector<std::pair<RequestId, Callback>> callbacks;
        // Moves the request's callback out of the list into `out`; false when it is not there (cancelled).
        bool take(RequestId id, Callback& out);
    };
    void startWorker();

    Settings settings_;
    RequestId nextId_ = 1;
    std::shared_ptr<MainSide> main_;
    std::unique_ptr<Worker> worker_;
    std::thread thread_;
};
