#pragma once
#include "platform/ads/AdBanner.h"
#include "platform/ads/AdInterstitial.h"
#include "platform/ads/AdRewardedVideo.h"
#include <memory>
#include <string>

// What the game asks of an advertising network: a banner, interstitials and the shared rewarded video,
// and whether the network can be reached at all. Called on the main loop only; events may come back on
// other threads, so whoever listens passes them to the main loop itself.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void start(const std::string& appId) = 0;
    // Full width at the bottom; `height` in canvas units of the 1080 × 1920 reference screen.
    virtual std::unique_ptr<AdBanner> createBanner(const std::string& unitId, float height) = 0;
    virtual std::unique_ptr<AdInterstitial> createInterstitial(const std::string& unitId) = 0;
    virtual AdRewardedVideo& rewardedVideo() = 0;
    virtual bool isNetworkReachable() const = 0;
    // Run on the main loop each frame: lets finished loads answer.
    virtual void update() = 0;
};
