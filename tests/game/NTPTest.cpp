/*
 * Tests the network time fetcher against a local time server, and the diamonds the game pays for
 * time away. FetcherRig drives a bare NTP component, while TimeGame runs the whole game against
 * the same kind of server. A fetch answers through a callback while frames run; in the game its
 * time goes to start_time, is compared with the last-seen time from the save file, and pays one
 * diamond per full hour up to ten. NTP's address, HTTP settings and local clock are static and so
 * shared between tests, and a prepared save has to be written before the game's first frame.
 */
#include "game/NTP.h"
#include "data/Game_Parameter.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/TimeServer.h"
#include "tests/platform/HeadlessEngine.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace std::chrono_literals;

// Declared by hand with C linkage; the last test treats a result of 1 as a reply taken.
extern "C" int orvaneFuzzTimeReply(const uint8_t* data, size_t size);

namespace {

constexpr int64_t kNow = 1'700'000'000; // a network time of the tests' world

// A bare time fetcher on the headless engine, outside the game.
struct FetcherRig {
    // First member, so it is built before and destroyed after the engine and the component; the
    // constructor below overwrites static settings of NTP, which outlast the rig.
    NtpSettingsGuard guard;
    HeadlessEngine h;
    NTP& ntp;
    explicit FetcherRig(const std::string& url, const std::string& caFile)
        : ntp(h.scene().CreateObject("NTP").AddComponent<NTP>()) {
        NTP::NTP_URL = url;
        NTP::http_settings = NTP::defaultHttpSettings();
        NTP::http_settings.caFile = caFile;
    }
    // Frames until `done`, waiting for the reply in real time between them.
    template <class F> void until(F done) {
        // Gives up silently after 10 s, so the caller has to check its own condition afterwards.
        // Each pass runs a frame, because the callback is delivered as frames run, and sleeps only
        // while a request is out.
        auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            h.frames(1);
            if (ntp.isFetching()) std::this_thread::sleep_for(1ms);
        }
    }
};

// The saved parameters of a run that left at `last_seen`.
void saveLastSeen(GameFixture& g, int64_t last_seen) {
    // Must run before the game's first frame, so that the game loads this value. A failed ASSERT
    // here leaves just this function; the test itself goes on.
    KeyValueStore store(g.dataDir().string());
    store.open("0000.kvf").set("KEY_PRE_TIME", last_seen);
    ASSERT_TRUE(store.flush("0000.kvf"));
}

int64_t savedLastSeen(GameFixture& g) {
    // A store of its own reads the file afresh, so this shows what was flushed to disk and not
    // what the game holds in memory; 0 stands for no saved time.
    KeyValueStore store(g.dataDir().string());
    return store.open("0000.kvf").find<int64_t>("KEY_PRE_TIME").value_or(0);
}

} // namespace

TEST(NictResponse, OnlyAnObjectWithAFiniteNumberStIsATimeReply) {
    auto r =
        NictResponse::FromJson(R"({"id":"ntp-a1","it":0.5,"st":1700000000.25,"leap":37,"next":1,"step":2})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->st, 1700000000.25);
    EXPECT_EQ(r->id, "ntp-a1");
    EXPECT_EQ(r->leap, 37);
    EXPECT_EQ(r->step, 2);
    // Unused fields of another kind stay 0 rather than spoil the reply.
    auto loose = NictResponse::FromJson(R"({"st": 5, "leap": "x", "next": 1e300, "id": 3})");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->leap, 0);
    EXPECT_EQ(loose->next, 0);
    EXPECT_EQ(loose->id, "");

    // A time in quotes, in an array or on its own is refused, as is 1e400, which is written as a
    // number but is too large for a double. Each refusal must also fill in a reason.
    for (const char* bad : {"", "{", "[1700000000]", R"("1700000000")", "1700000000", R"({"it": 3})",
                            R"({"st": "1700000000"})", R"({"st": NaN})", R"({"st": null})",
                            R"({"st": 1e400})", "<html><body>503</body></html>", R"({"st": [1]})"}) {
        std::string why;
        EXPECT_FALSE(NictResponse::FromJson(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(NTP, TheEstimateAddsHalfTheRoundTripMeasuredLocally) {
    TimeServer server;
    FetcherRig rig(server.url(), server.caFile());
    // The local clock reads whole seconds; the request takes 3 of them.
    std::atomic<int64_t> local{5000};
    NTP::local_clock = [&] {
        return DateTime::FromUnixSeconds(static_cast<double>(local.load())).ToLocalTime();
    };
    struct Case {
        double st;
        int64_t expected;
    };
    // The request takes 3 s on the local clock, so 1.5 s is added and the sum truncated: 1000.0
    // gives 1001.5 and so 1001, 1000.6 gives 1002.1 and so 1002.
    for (auto [st, expected] : {Case{1000.0, 1001}, {1000.6, 1002}, {1700000000.4, 1700000001}}) {
        server.reply([&local, st](httplib::Response& res) {
            local += 3;
            res.set_content(R"({"st": )" + TimeServer::json(st) + "}", "application/json");
        });
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // a time.
        std::optional<std::optional<int64_t>> got;
        rig.ntp.GetTimestamp([&](std::optional<int64_t> t) { got = t; });
        rig.until([&] { return got.has_value(); });
        ASSERT_TRUE(got) << st;
        EXPECT_EQ(*got, std::optional<int64_t>(expected)) << st;
    }
}

TEST(NTP, TheDateTimeFormGivesTheSameMomentAsLocalTime) {
    TimeServer server;
    server.time(1700000000.25);
    FetcherRig rig(server.url(), server.caFile());
    // A clock that stands still makes the round trip 0, so the reply's time arrives unchanged, its
    // quarter second included.
    NTP::local_clock = [] { return DateTime::FromUnixSeconds(42); };
    std::optional<std::optional<DateTime>> got;
    rig.ntp.GetTimestamp([&](std::optional<DateTime> t) { got = t; });
    rig.until([&] { return got.has_value(); });
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->kind, DateTime::Kind::Local);
    EXPECT_EQ((*got)->utc.time_since_epoch(), std::chrono::microseconds(1700000000250000));
    EXPECT_EQ(DateTimeExtension::Timestamp(**got), 1700000000);
}

TEST(NTP, ANewFetchDropsTheOneStillWaiting) {
    TimeServer server;
    server.reply([&](httplib::Response& res) {
        server.server().hold(2s);
        res.set_content(R"({"st": 1000})", "application/json");
    });
    FetcherRig rig(server.url(), server.caFile());
    int first = 0, second = 0;
    rig.ntp.GetTimestamp([&](std::optional<int64_t>) { ++first; });
    rig.h.frames(2);
    server.time(2000);
    std::optional<int64_t> got;
    rig.ntp.GetTimestamp([&](std::optional<int64_t> t) {
        ++second;
        got = t;
    });
    // The held handler is let go, so the first reply can still arrive late; the five further
    // frames below give it the chance to reach its callback, which must stay uncalled.
    server.server().release();
    rig.until([&] { return second > 0; });
    rig.h.frames(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(got, std::optional<int64_t>(2000));
}

TEST(NTP, WithoutAnAddressEveryFetchFailsQuietlyWithoutTheNetwork) {
    FetcherRig rig("", "");
    LogCapture log;
    int failures = 0;
    for (int i = 0; i < 3; ++i) {
        rig.ntp.GetTimestamp([&](std::optional<int64_t> t) { failures += t ? 0 : 1; });
        rig.h.frames(2);
    }
    // Each fetch still reports its failure through the callback, so a caller is not left waiting;
    // just the log line is given once.
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(log.count("no time service address"), 1);
}

TEST(NTP, APlainHttpAddressIsRefusedWithOneLineAndNeverAsked) {
    // The scheme is matched without regard to case, and a host must follow it.
    for (const auto& [url, ok] :
         std::vector<std::pair<std::string, bool>>{{"https://t.example/cgi-bin/json", true},
                                                   {"HTTPS://t.example/cgi-bin/json", true},
                                                   {"http://t.example/cgi-bin/json", false},
                                                   {"ftp://t.example/", false},
                                                   {"https://", false},
                                                   {"t.example/cgi-bin/json", false}})
        EXPECT_EQ(NTP::isHttps(url), ok) << url;
    FetcherRig rig("http://127.0.0.1:9/cgi-bin/json", "");
    LogCapture log;
    int failures = 0;
    for (int i = 0; i < 3; ++i) {
        rig.ntp.GetTimestamp([&](std::optional<int64_t> t) { failures += t ? 0 : 1; });
        rig.h.frames(2);
        EXPECT_FALSE(rig.ntp.isFetching()); // no request went out
    }
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(log.count("which is not HTTPS"), 1) << log.text();
}

TEST(NTP, TheAddressComesFromTheCommandLineThenTheEnvironmentThenTheSettingsFile) {
    Paths::setAssets(ORVANE_TEST_ASSETS);
    const char* saved = std::getenv("ORVANE_TIME_URL");
    // Copied, because the pointer from getenv may no longer hold after the variable is changed.
    const std::string keep = saved ? saved : "";
    ::unsetenv("ORVANE_TIME_URL");
    EXPECT_EQ(NTP::resolveUrl("https://a.example/cgi-bin/json", true), "https://a.example/cgi-bin/json");
    EXPECT_EQ(NTP::resolveUrl(std::nullopt, true), ""); // headless: never the public service by itself
    const std::string packaged = NTP::resolveUrl(std::nullopt, false);
    EXPECT_TRUE(packaged.starts_with("https://")) << packaged;
    EXPECT_TRUE(packaged.ends_with("/cgi-bin/json")) << packaged;
    ::setenv("ORVANE_TIME_URL", "https://b.example/cgi-bin/json", 1);
    // The variable counts in both modes, headless included, unlike the packaged settings, and
    // gives way only to an explicit address.
    EXPECT_EQ(NTP::resolveUrl(std::nullopt, true), "https://b.example/cgi-bin/json");
    EXPECT_EQ(NTP::resolveUrl(std::nullopt, false), "https://b.example/cgi-bin/json");
    EXPECT_EQ(NTP::resolveUrl("https://a.example/cgi-bin/json", false), "https://a.example/cgi-bin/json");
    // A variable that was unset before is unset again, not left as an empty string.
    if (saved)
        ::setenv("ORVANE_TIME_URL", keep.c_str(), 1);
    else
        ::unsetenv("ORVANE_TIME_URL");
}

TEST(OfflineReward, OneDiamondPerFullHourAtMostTen) {
    struct Case {
        int64_t away;
        int32_t diamonds;
    };
    // Part hours are dropped, so 3 h 59 min pays 3; 2 days make 48 hours and are cut to 10; a
    // clock behind the last-seen time pays 0.
    for (auto [away, diamonds] : {Case{0, 0},
                                  {59 * 60, 0},
                                  {3599, 0},
                                  {3600, 1},
                                  {3 * 3600 + 59 * 60, 3},
                                  {10 * 3600, 10},
                                  {2 * 86400, 10},
                                  {-3600, 0},
                                  {-1, 0}})
        EXPECT_EQ(GameManager::presentNum(kNow, kNow - away), diamonds) << away;
    // Whatever a save file holds, the difference neither overflows nor wraps into a payment.
    EXPECT_EQ(GameManager::presentNum(INT64_MAX, INT64_MIN), 10);
    EXPECT_EQ(GameManager::presentNum(INT64_MIN, INT64_MAX), 0);
    // 2 to the power of 45 hours has only zeros in its low 32 bits, so narrowing to int32_t before
    // the cap would pay 0 instead of 10.
    EXPECT_EQ(GameManager::presentNum(kNow, kNow - (int64_t(1) << 45) * 3600), 10);
}

TEST(OfflineReward, TheTimeAwayIsPaidOnReturnAndTheWindowShowsTheCount) {
    TimeServer server;
    struct Case {
        int64_t away;
        int32_t diamonds;
    };
    for (auto [away, diamonds] : {Case{59 * 60, 0}, {60 * 60, 1}, {3 * 3600 + 59 * 60, 3}, {2 * 86400, 10}}) {
        server.time(static_cast<double>(kNow));
        TimeGame t(server.url(), server.caFile());
        saveLastSeen(t.game(), kNow - away);
        LogCapture log;
        t.seconds(8); // the fetch, then the diamonds' flight to the counter
        GameManager& gm = t.manager();
        EXPECT_EQ(gm.start_time, kNow) << away;
        EXPECT_TRUE(log.contains("last seen " + std::to_string(kNow - away) + ", network time " +
                                 std::to_string(kNow)))
            << away;
        EXPECT_EQ(gm.diamond_num, diamonds) << away;
        EXPECT_EQ(gm.present_window->activeSelf(), diamonds > 0) << away;
        if (diamonds > 0) {
            EXPECT_EQ(gm.present_num_text->getText(), "×　" + std::to_string(diamonds));
        }
        // The check saved the new last-seen time: the network time plus the seconds played since.
        EXPECT_GE(savedLastSeen(t.game()), kNow) << away;
        EXPECT_LE(savedLastSeen(t.game()), kNow + 9) << away;
    }
}

TEST(OfflineReward, TheWindowClosesWithItsButton) {
    TimeServer server;
    server.time(static_cast<double>(kNow));
    TimeGame t(server.url(), server.caFile());
    saveLastSeen(t.game(), kNow - 5 * 3600);
    t.seconds(1);
    GameObject& w = *t.manager().present_window;
    ASSERT_TRUE(w.activeSelf());
    GameObject* close = w.Find("Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(w.activeSelf());
}

TEST(OfflineReward, AFirstLaunchTakesTheTimeAndSavesNothing) {
    TimeServer server;
    server.time(static_cast<double>(kNow));
    TimeGame t(server.url(), server.caFile());
    t.frames(3);
    EXPECT_EQ(t.manager().start_time, kNow);
    EXPECT_FALSE(t.manager().present_window->activeSelf());
    // With no last-seen time there is nothing to pay, and taking the time must not by itself
    // create a save file.
    EXPECT_FALSE(std::filesystem::exists(t.game().dataDir() / "0000.kvf"));
}

TEST(OfflineReward, HostileRepliesAreNoTimeAndAreTriedAgainEveryTwoSeconds) {
    TimeServer server;
    TestCertificate stranger("someone else");
    TempFolder dir("stranger");
    stranger.writePem(dir / "stranger.pem");
    struct Case {
        const char* what;
        std::function<void(httplib::Response&)> reply;
        bool trusted = true;
    };
    auto body = [](std::string text, const char* type = "application/json", int status = 200) {
        return [text, type, status](httplib::Response& res) {
            res.status = status;
            res.set_content(text, type);
        };
    };
    const std::string good = R"({"st": 1700000000})";
    // Several of these replies carry the good time, so that the one thing wrong has to be what
    // refuses them: the delay, the status 500, or the 10 MB of leading spaces, which JSON itself
    // would allow.
    std::vector<Case> cases = {
        {"no answer",
         [&](httplib::Response& res) {
             server.server().hold(3s);
             res.set_content(good, "application/json");
         }},
        {"HTTP 500 with a time in it", body(good, "application/json", 500)},
        {"an HTML page", body("<html><body>メンテナンス中</body></html>", "text/html")},
        {"a 10 MB body", body(std::string(size_t(10) << 20, ' ') + good)},
        {"st negative", body(R"({"st": -1700000000})")},
        {"st zero", body(R"({"st": 0})")},
        {"st NaN", body(R"({"st": NaN})")},
        {"st a string", body(R"({"st": "NaN"})")},
        {"st missing", body(R"({"it": 1700000000})")},
        {"st beyond the year 9999", body(R"({"st": 1e300})")},
        {"an empty body", body("")},
        {"an untrusted certificate", body(good), false},
    };
    for (auto& c : cases) {
        server.reply(c.reply);
        const int before = server.hits();
        TimeGame t(server.url(), c.trusted ? server.caFile() : dir / "stranger.pem");
        // Well below the 2 s between tries, so a held answer fails before the next try is due and
        // the count of four stays true.
        NTP::http_settings.totalTimeout = 300ms;
        // 100 hours away would pay the full ten if one of these replies were taken as the time, so
        // 0 diamonds below shows the refusal.
        Game_Parameter::pre_end_time = kNow - 100 * 3600;
        t.seconds(7); // tries at 0, 2, 4 and 6 s
        EXPECT_EQ(t.manager().start_time, 0) << c.what;
        EXPECT_EQ(t.manager().diamond_num, 0) << c.what;
        EXPECT_FALSE(t.manager().present_window->activeSelf()) << c.what;
        // With a certificate that does not verify, the TLS handshake fails and no request reaches
        // the handler, so there are no hits to count.
        if (c.trusted) {
            EXPECT_EQ(server.hits() - before, 4) << c.what;
        }
        server.server().release();
    }
}

TEST(OfflineReward, AFarFutureTimePaysNoMoreThanTheCapAndTheNextTrueTimeNothing) {
    TimeServer server;
    const int64_t future = 40'000'000'000; // the year 3237
    std::map<std::string, std::string> files;
    {
        server.time(static_cast<double>(future));
        TimeGame t(server.url(), server.caFile());
        saveLastSeen(t.game(), kNow);
        t.seconds(8);
        EXPECT_EQ(t.manager().diamond_num, 10);
        EXPECT_GE(savedLastSeen(t.game()), future);
        // The first run's save files are read while its game still exists, then written into a new
        // game's folder before its first frame, which makes the second game a later launch of the
        // same save.
        for (const auto& e : std::filesystem::directory_iterator(t.game().dataDir()))
            if (e.path().extension() == ".kvf") {
                std::ifstream in(e.path(), std::ios::binary);
                files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
            }
    }
    server.time(static_cast<double>(kNow + 5 * 3600));
    TimeGame t(server.url(), server.caFile());
    for (const auto& [name, bytes] : files)
        std::ofstream(t.game().dataDir() / name, std::ios::binary) << bytes;
    t.seconds(8);
    // The true time lies before the saved last-seen time, so the time away is negative and pays 0.
    EXPECT_EQ(t.manager().start_time, kNow + 5 * 3600);
    EXPECT_EQ(t.manager().diamond_num, 10); // the ten of before, nothing more
}

TEST(OfflineReward, OfflineAtStartNothingIsSavedOnPauseAndTheReturnOfTheNetworkPays) {
    TimeServer server;
    server.body("down", "text/plain", 503);
    TimeGame t(server.url(), server.caFile());
    saveLastSeen(t.game(), kNow - 3 * 3600);
    t.seconds(3);
    EXPECT_EQ(t.manager().start_time, 0);
    EXPECT_EQ(Game_Parameter::pre_end_time, kNow - 3 * 3600);
    // start_time is still 0, so a pause has no network time to save. Writing one anyway would
    // replace the last-seen time and lose the three hours that are paid below.
    t.game().scene().runApplicationPause(true);
    t.game().scene().runApplicationPause(false);
    EXPECT_EQ(savedLastSeen(t.game()), kNow - 3 * 3600); // no time of this run was written
    EXPECT_EQ(Game_Parameter::pre_end_time, kNow - 3 * 3600);

    server.time(static_cast<double>(kNow));
    t.seconds(8);
    EXPECT_EQ(t.manager().start_time, kNow);
    EXPECT_EQ(t.manager().diamond_num, 3);
}

TEST(OfflineReward, APauseIsPaidOnResumeOnceHoweverOftenTheAppComesBack) {
    TimeServer server;
    server.time(static_cast<double>(kNow));
    TimeGame t(server.url(), server.caFile());
    t.seconds(3);
    ASSERT_EQ(t.manager().start_time, kNow);
    Scene& scene = t.game().scene();
    scene.runApplicationPause(true);
    // Saved at once: the network time plus the seconds played since it was taken.
    const int64_t left = savedLastSeen(t.game());
    EXPECT_GE(left, kNow + 2);
    EXPECT_LE(left, kNow + 3);
    EXPECT_EQ(Game_Parameter::pre_end_time, left);

    // Back, but the service is down for a while; the player flicks the app away and back again.
    server.body("down", "text/plain", 503);
    scene.runApplicationPause(false);
    EXPECT_EQ(Game_Parameter::one_play_time, 0);
    t.seconds(1);
    for (int i = 0; i < 3; ++i) {
        // Resumes without a pause between them must not each start a further round of retries: the
        // 4.1 s below have room for two tries at 2 s.
        scene.runApplicationPause(false);
        t.seconds(0.5f);
    }
    const int before = server.hits();
    t.seconds(4.1f);
    EXPECT_EQ(server.hits() - before, 2) << "one retry every 2 s, not one per resume";

    // Counted from the moment of the pause, 2 h 30 s pays 2, and once only, although the app came
    // back four times.
    server.time(static_cast<double>(left + 2 * 3600 + 30));
    t.seconds(8);
    EXPECT_EQ(t.manager().diamond_num, 2);
}

TEST(NTP, TheReplyFuzzSeedsAreTakenOrRefusedAsTheirNamesSay) {
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ORVANE_SOURCE_DIR) /
                                                             "tests/fuzz/corpus/time")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // The file name states the expected result: the prefix good- for a reply taken, anything
        // else for one refused.
        const bool good = e.path().filename().string().starts_with("good-");
        EXPECT_EQ(orvaneFuzzTimeReply(reinterpret_cast<const uint8_t*>(text.data()), text.size()) == 1, good)
            << e.path();
        ++seen;
    }
    // An empty folder would pass the loop without checking anything.
    EXPECT_GT(seen, 5);
}
