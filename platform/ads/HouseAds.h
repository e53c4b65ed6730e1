#pragma once
#include "platform/ads/AdLoader.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseAdViews.h"
#include <atomic>
#include <memory>
#include <vector>

// The game's own advertisements: its promotional creatives, shown by `views`. A load reads the creative's
// files on a worker thread and answers `loadDelay` seconds of game time later, on that worker (as a
// network's would), so the listener passes the event to the main loop. "off" loads nothing; "offline"
// fails every load and says the network cannot be reached.
class HouseAds : public AdService {
public:
    HouseAds(AdSettings settings, HouseAdViews* views);
    ~HouseAds() override;

    void start(const std::string& appId) override;
    std::unique_ptr<AdBanner> createBanner(const std::string& unitId, float height) override;
    std::unique_ptr<AdInterstitial> createInterstitial(const std::string& unitId) override;
    AdRewardedVideo& rewardedVideo() override;
    bool isNetworkReachable() const override;
    void update() override;

    const AdSettings& settings() const { return settings_; }
    const std::string& appId() const { return app_id_; }
    // The network comes and goes ("offline" starts without it; tests bring it back); loads started while it
    // is away fail.
    void setNetworkReachable(bool reachable) { reachable_ = reachable; }
    // Loads started so far, by any advertisement (tests).
    int loadsStarted() const { return loads_started_; }

    class Banner;
    class Interstitial;
    class Video;

private:
    friend class Banner;
    friend class Interstitial;
    friend class Video;
    bool loadsAnything() const { return settings_.mode != AdSettings::Mode::Off; }
    // Starts one load on `loader`: the worker reads the creative's files; `answer(ok)` runs there too.
    void beginLoad(AdLoader& loader, HouseAdViews::Kind kind, std::function<void(bool)> answer);

    AdSettings settings_;
    HouseAdViews* views_;
    std::string app_id_;
    std::atomic<bool> reachable_;
    int loads_started_ = 0;
    std::vector<AdLoader*> loaders_;
    std::vector<Banner*> banners_;
    std::vector<AdLoader*> updating_loaders_;
    bool updating_ = false;
    std::unique_ptr<Video> video_;
};
