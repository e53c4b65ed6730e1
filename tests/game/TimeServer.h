#pragma once
// The network time in game-flow tests: a real local HTTPS time service (throwaway certificate, trusted
// through the fetcher's CA setting) whose reply each test chooses, and the wiring of the fetcher and the
// offline-reward window into the headless scene.
#include "game/GameManager.h"
#include "game/NTP.h"
#include "platform/core/MainThread.h"
#include "scene/PresentWindow.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/TestHttpsServer.h"
#include "tests/scene/GameFixture.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A time service on 127.0.0.1 answering GET /cgi-bin/json.
class TimeServer {
public:
    using Handler = std::function<void(httplib::Response&)>;

    TimeServer() {
        cert_.writePem(caFile());
        server_.http().Get("/cgi-bin/json", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            Handler h;
            {
                std::lock_guard lock(mutex_);
                h = handler_;
            }
            if (h) h(res);
        });
        server_.start();
    }

    std::string url() const { return server_.url("/cgi-bin/json"); }
    std::string caFile() const { return dir_ / "ca.pem"; }
    int hits() const { return hits_; }
    TestHttpsServer& server() { return server_; }

    void reply(Handler h) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(h);
    }
    // A reply body with status 200 (JSON unless told otherwise).
    void body(std::string text, std::string type = "application/json", int status = 200) {
        reply([text = std::move(text), type = std::move(type), status](httplib::Response& res) {
            res.status = status;
            res.set_content(text, type);
        });
    }
    void time(double st) {
        body(R"({"id":"ntp-test","it":0,"st":)" + json(st) + R"(,"leap":37,"next":0,"step":0})");
    }

    static std::string json(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return buf;
    }

private:
    TempFolder dir_{"time"};
    TestCertificate cert_;
    TestHttpsServer server_{cert_};
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    Handler handler_;
};

// Puts the fetcher's settings back after a test changed them.
struct NtpSettingsGuard {
    std::string url = NTP::NTP_URL;
    HttpClient::Settings settings = NTP::http_settings;
    std::function<DateTime()> clock = NTP::local_clock;
    ~NtpSettingsGuard() {
        NTP::NTP_URL = url;
        NTP::http_settings = settings;
        NTP::local_clock = clock;
    }
};

// The real scene with its time fetcher pointed at `url` (empty: no service) and trusting `caFile`.
class TimeGame {
public:
    explicit TimeGame(const std::string& url = {}, const std::string& caFile = {}, uint64_t seed = 1)
        : g_(seed) {
        GameManager& gm = g_.manager();
        // Until the scene builds these itself.
        if (!gm.ntp) gm.ntp = Ref<NTP>(gm.gameObject().AddComponent<NTP>());
        if (!gm.present_window) {
            auto* canvas = g_.scene().Find("Canvas");
            if (canvas) PresentWindow::build(*canvas, gm);
        }
        NTP::NTP_URL = url;
        NTP::http_settings = NTP::defaultHttpSettings();
        NTP::http_settings.caFile = caFile;
        NTP::http_settings.connectTimeout = std::chrono::milliseconds(1000);
        NTP::http_settings.totalTimeout = std::chrono::milliseconds(1500);
    }

    GameFixture& game() { return g_; }
    GameManager& manager() { return g_.manager(); }
    NTP& ntp() { return *g_.manager().ntp; }

    // Runs frames; a reply still out is waited for (in real time) before the next frame, so it always
    // lands in the frame right after the request went out and game time does not race ahead of it.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            g_.frames(1);
            awaitReply();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    void awaitReply() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_.manager().ntp && ntp().isFetching() && MainThread::pending() == 0 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    NtpSettingsGuard guard_;
    GameFixture g_;
};
