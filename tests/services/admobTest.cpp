// The ads controller against a recording network that answers on worker threads, as a real one may.
#include "services/admob.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "tests/platform/HeadlessEngine.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {
// The fakes share one record by reference, so calls to the network, its interstitials and its
// video land in a single sequence that a test can compare whole, order included.
struct Record {
    std::vector<std::string> calls;
    std::thread::id handlerThread;
};

// Raises an event on a thread of its own, as an SDK might, and waits for it so the test stays in step.
void raiseOnWorker(const std::function<void()>& event) {
    // The event is copied into the thread, and an empty one is skipped because calling an empty
    // std::function throws.
    std::thread t([event] {
        if (event) event();
    });
    // After the join the handler has run, but whatever it posted to the main loop is still waiting
    // there until the test runs a frame.
    t.join();
}

class FakeInterstitial : public AdInterstitial {
public:
    // Creation is logged with the number, so "destroy 1" ahead of "create 2" shows that the old ad
    // went before the new one was made.
    FakeInterstitial(Record& r, int n) : r_(r), n_(n) { r_.calls.push_back("create " + std::to_string(n_)); }
    void load() override { r_.calls.push_back("load " + std::to_string(n_)); }
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override {
        r_.calls.push_back("destroy " + std::to_string(n_));
        // Kept so a test can compare it with its own thread, which is the one that runs the
        // frames.
        r_.handlerThread = std::this_thread::get_id();
    }

private:
    Record& r_;
    int n_;
};

class FakeVideo : public AdRewardedVideo {
public:
    explicit FakeVideo(Record& r) : r_(r) {}
    void load(const std::string& unit) override { r_.calls.push_back("video load " + unit); }
    bool isLoaded() const override { return false; }
    void show() override {}

private:
    Record& r_;
};

// Records nothing, so banner calls do not turn up in the exact call lists the tests compare.
class FakeBanner : public AdBanner {
public:
    void load() override {}
    void hide() override {}
    void show() override {}
    bool isShown() const override { return false; }
};

class FakeNetwork : public AdService {
public:
    explicit FakeNetwork(Record& r) : r_(r), video_(r) {}
    void start(const std::string& appId) override { r_.calls.push_back("start " + appId); }
    std::unique_ptr<AdBanner> createBanner(const std::string&, float) override {
        return std::make_unique<FakeBanner>();
    }
    std::unique_ptr<AdInterstitial> createInterstitial(const std::string&) override {
        auto i = std::make_unique<FakeInterstitial>(r_, ++made_);
        // A borrowed pointer: the caller owns the ad, and this one dangles once that ad is
        // released. Raise events through it only while the ad is still held.
        last = i.get();
        return i;
    }
    AdRewardedVideo& rewardedVideo() override { return video_; }
    bool isNetworkReachable() const override { return online; }
    void update() override {}
    // Tests flip this to play a lost and a regained connection.
    bool online = true;
    FakeInterstitial* last = nullptr;

private:
    Record& r_;
    FakeVideo video_;
    int made_ = 0;
};
// The controller wakes (and asks for its ads) when its object is switched on with everything set.
admob& controller(HeadlessEngine& h, std::shared_ptr<AdService> net, const std::string& app = "",
                  const std::string& reward = "") {
    auto& obj = h.scene().CreateObject("Ads");
    // Switched off before the component is added, since on an active object the controller would
    // wake before its service and ids were filled in.
    obj.SetActive(false);
    auto& ads = obj.AddComponent<admob>();
    ads.service = std::move(net);
    ads.app_id = app;
    ads.Android_Reward = reward;
    ads.startup_needs.assetsDir = ORVANE_TEST_ASSETS;
    ads.startup_needs.dataDir = std::filesystem::temp_directory_path().string();
    obj.SetActive(true);
    return ads;
}
} // namespace

TEST(admobController, AFailedInterstitialIsDestroyedOnTheMainLoopBeforeTheRetryMakesANewOne) {
    HeadlessEngine h;
    Record rec;
    auto net = std::make_shared<FakeNetwork>(rec);
    admob& ads = controller(h, net, "app", "reward-unit");
    // The service is started with the app id before any ad is asked for, and each created
    // interstitial is loaded straight away.
    EXPECT_EQ(rec.calls,
              (std::vector<std::string>{"start app", "create 1", "load 1", "video load reward-unit"}));

    rec.calls.clear();
    raiseOnWorker(net->last->onAdFailedToLoad);
    // The worker only queued the handling. The flag below must therefore still be false until a
    // frame has run.
    EXPECT_EQ(MainThread::pending(), 1u) << "the event waits for the main loop";
    EXPECT_FALSE(ads.is_close_interstitial);
    h.frames(1);
    EXPECT_TRUE(ads.is_close_interstitial) << "handled on the main loop";
    net->online = false;
    // Slightly over the 30 seconds between checks, so the first check surely falls inside this
    // stretch while the network is off. The next 30 seconds take the clock to about 60 and include
    // the second check, which finds it back on.
    h.seconds(30.1f);
    EXPECT_TRUE(rec.calls.empty()) << "no network at the first check: wait again";
    net->online = true;
    h.seconds(30);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"destroy 1", "create 2", "load 2"}));
    EXPECT_EQ(rec.handlerThread, std::this_thread::get_id());
    EXPECT_FALSE(ads.is_close_interstitial);
}

TEST(admobController, AVideoClosedEarlyLoadsTheNextAndRewardsAreOnlyPaidWhenEarned) {
    HeadlessEngine h;
    Record rec;
    // No ids are given here, so the unit in the expected "video load " is empty.
    admob& ads = controller(h, std::make_shared<FakeNetwork>(rec));
    ASSERT_TRUE(ads.rewardBasedEventHandlersSet);
    rec.calls.clear();
    raiseOnWorker(ads.rewardBasedVideo->onAdClosed);
    // Closing asks for the next video but pays nothing; the reward has an event of its own, raised
    // further down.
    h.frames(1);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"video load "}));
    EXPECT_EQ(ads.ad_rewards, 0);
    raiseOnWorker(ads.rewardBasedVideo->onAdRewarded);
    EXPECT_EQ(ads.ad_rewards, 0) << "not on the worker";
    h.frames(1);
    EXPECT_EQ(ads.ad_rewards, 1);
}

TEST(admobController, AnEventForAControllerThatIsGoneDoesNothing) {
    HeadlessEngine h;
    Record rec;
    std::function<void()> late;
    {
        admob& ads = controller(h, std::make_shared<FakeNetwork>(rec));
        GameObject& obj = ads.gameObject();
        // A copy of the handler, taken while the video still exists, plays an SDK that answers
        // after the controller has been destroyed.
        late = ads.rewardBasedVideo->onAdRewarded;
        h.scene().Destroy(&obj);
        // Runs a frame after Destroy, so the object is gone before the late event is raised.
        h.frames(1);
    }
    raiseOnWorker(late);
    h.frames(1); // nothing to reach, nothing breaks
    SUCCEED();
}
