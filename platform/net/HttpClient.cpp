/*
 * Runs GETs either on the calling thread or on one worker thread that the first get() starts. A
 * queued request passes under the worker's mutex into run(), becomes a Transfer on the multi
 * handle, and ends in deliver(), which posts the response to the main thread. There take() looks
 * up its callback, and that lookup decides whether it runs, so a cancelled request stays silent
 * even if its transfer finished first. Both paths share makeEasy() and finish().
 */
#include "platform/net/HttpClient.h"
#include "platform/core/MainThread.h"
#include <algorithm>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <vector>

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// One request in flight: its handle and what it has received so far.
struct Transfer {
    HttpClient::RequestId id = 0;
    Easy easy;
    std::string body;
    size_t maxBody = 0;
    bool tooLarge = false;
    char errbuf[CURL_ERROR_SIZE] = {};
};

// Curl ends the transfer when the count returned differs from the count offered. With maxBody 10
// and 8 bytes held, a chunk of 3 would make 11, so it is refused whole and tooLarge tells finish()
// why.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// Curl keeps pointers to t and its errbuf, so t must stay at one address while the handle is in
// use; run() holds each Transfer by unique_ptr, which keeps it in place. Returns null when curl
// gives no handle.
Easy makeEasy(const std::string& url, Transfer& t, const HttpClient::Settings& s) {
    Easy easy(curl_easy_init());
    if (!easy) return easy;
    CURL* c = easy.get();
    t.maxBody = s.maxBodyBytes;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, s.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, s.maxRedirects);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    // Curl reads a timeout of 0 as its default or as no limit, so anything below 1 ms becomes 1.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::max<long long>(1, s.connectTimeout.count())));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(std::max<long long>(1, s.totalTimeout.count())));
    // Refuses at once a reply that announces a larger body; the write callback catches the rest.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(s.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, s.userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_easy_setopt(c, CURLOPT_PRIVATE, &t);
    return easy;
}

// An HTTP 404 comes here with CURLE_OK and keeps its body; only a failed transfer sets
// isNetworkError. The body is moved out of t, so call this once per transfer.
HttpResponse finish(CURLcode code, Transfer& t) {
    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (code == CURLE_OK) {
        r.isNetworkError = false;
        r.body = std::move(t.body);
        return r;
    }
    r.isNetworkError = true;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        r.error = "reply body larger than " + std::to_string(t.maxBody) + " bytes";
    else
        r.error = std::string(curl_easy_strerror(code)) + (t.errbuf[0] ? std::string(": ") + t.errbuf : "");
    return r;
}

HttpResponse notStarted() {
    HttpResponse r;
    r.error = "could not set up the request";
    return r;
}

} // namespace

// The view points into body, so it must not outlive this response.
std::string_view HttpResponse::text() const {
    std::string_view s = body;
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    return s;
}

// The worker thread's side: requests handed over by the main thread, and one curl multi handle that
// runs them all at once.
struct HttpClient::Worker {
    struct Request {
        RequestId id = 0;
        std::string url;
    };

    Settings settings;
    std::weak_ptr<MainSide> main;
    CURLM* multi = nullptr;

    // Guards the two lists, the count and stopping; the running transfers belong to the worker
    // thread alone.
    std::mutex mutex;
    // The first `incomingCount` entries are requests handed over; the lists swap with the worker's own
    // between rounds, so the entries' address buffers are reused rather than made again.
    std::vector<Request> incoming;
    size_t incomingCount = 0;
    std::vector<RequestId> cancelled;
    bool stopping = false;

    // Main thread, under the lock.
    void hand(RequestId id, const std::string& url) {
        // Grows only when every slot is taken; otherwise an old entry is overwritten and its
        // string's buffer serves again.
        if (incomingCount == incoming.size()) incoming.emplace_back();
        incoming[incomingCount].id = id;
        incoming[incomingCount].url.assign(url);
        ++incomingCount;
    }

    // Holds the main side weakly, so a posted result cannot keep it alive. The callback leaves the
    // list before it runs, so it may itself call get() or cancel().
    void deliver(RequestId id, HttpResponse r) {
        MainThread::post([main = main, id, r = std::move(r)] {
            auto side = main.lock();
            if (!side) return; // the client is gone
            Callback done;
            if (!side->take(id, done)) return; // cancelled
            if (done) done(r);
        });
    }

    void run() {
        std::map<RequestId, std::unique_ptr<Transfer>> active;
        std::vector<Request> starts;
        size_t startCount = 0;
        std::vector<RequestId> stops;
        while (true) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Only the first startCount entries of the swapped list are new; those beyond are
                // leftovers from earlier rounds.
                starts.swap(incoming);
                startCount = incomingCount;
                incomingCount = 0;
                stops.swap(cancelled);
                cancelled.clear();
            }
            for (size_t i = 0; i < startCount; ++i) {
                const Request& req = starts[i];
                auto t = std::make_unique<Transfer>();
                t->id = req.id;
                t->easy = makeEasy(req.url, *t, settings);
                if (!t->easy || curl_multi_add_handle(multi, t->easy.get()) != CURLM_OK) {
                    deliver(req.id, notStarted());
                    continue;
                }
                active.emplace(req.id, std::move(t));
            }
            // Stops come after starts, so a request handed over and cancelled within one round is
            // found in active and removed. An id that has already finished is not found and is
            // ignored.
            for (RequestId id : stops) {
                if (auto it = active.find(id); it != active.end()) {
                    curl_multi_remove_handle(multi, it->second->easy.get());
                    active.erase(it);
                }
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Read before the handle is removed, since removal invalidates msg.
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, msg->easy_handle);
                if (!t) continue;
                RequestId id = t->id;
                deliver(id, finish(code, *t));
                active.erase(id);
            }
            // Sleeps until a socket is ready, curl's next timeout, or the main thread wakes it.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles must leave the multi handle before active destroys them.
        for (auto& [id, t] : active)
            curl_multi_remove_handle(multi, t->easy.get());
    }
};

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(Settings settings)
    : settings_(std::move(settings)), main_(std::make_shared<MainSide>()) {
    initCurlOnce();
}

HttpClient::~HttpClient() {
    if (worker_) {
        {
            std::lock_guard lock(worker_->mutex);
            worker_->stopping = true;
        }
        // Cuts short the poll, which could otherwise hold up the join for as long as a second.
        if (worker_->multi) curl_multi_wakeup(worker_->multi);
        if (thread_.joinable()) thread_.join();
        if (worker_->multi) curl_multi_cleanup(worker_->multi);
    }
    main_.reset(); // results already posted find no one and are dropped
}

void HttpClient::startWorker() {
    worker_ = std::make_unique<Worker>();
    worker_->settings = settings_;
    worker_->main = main_;
    worker_->multi = curl_multi_init();
    // Without a multi handle no thread starts, and get() answers each request with notStarted().
    if (!worker_->multi) return;
    thread_ = std::thread([w = worker_.get()] { w->run(); });
}

HttpClient::RequestId HttpClient::get(const std::string& url, Callback done) {
    if (!worker_) startWorker();
    RequestId id = nextId_++;
    main_->callbacks.emplace_back(id, std::move(done));
    if (!worker_->multi) {
        worker_->deliver(id, notStarted());
        return id;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->hand(id, url);
    }
    curl_multi_wakeup(worker_->multi);
    return id;
}

bool HttpClient::MainSide::take(RequestId id, Callback& out) {
    auto it = std::find_if(callbacks.begin(), callbacks.end(), [id](const auto& c) { return c.first == id; });
    if (it == callbacks.end()) return false;
    out = std::move(it->second);
    callbacks.erase(it); // keeps the order of the rest and the list's room
    return true;
}

void HttpClient::cancel(RequestId id) {
    // Takes the callback first, so even a result already posted finds none; an unknown or finished
    // id stops here.
    Callback dropped;
    if (!main_->take(id, dropped) || !worker_ || !worker_->multi) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->cancelled.push_back(id);
    }
    curl_multi_wakeup(worker_->multi);
}

// Uses its own handle and touches neither the worker nor the callback list; it may block for the
// whole totalTimeout.
HttpResponse HttpClient::getBlocking(const std::string& url) const {
    Transfer t;
    t.easy = makeEasy(url, t, settings_);
    if (!t.easy) return notStarted();
    CURLcode code = curl_easy_perform(t.easy.get());
    return finish(code, t);
}
