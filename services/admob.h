#pragma once
#include "platform/ads/AdBanner.h"
#include "platform/ads/AdInterstitial.h"
#include "platform/ads/AdRewardedVideo.h"
#include "platform/ads/AdService.h"
#include "platform/core/Component.h"
#include "services/StartupCheck.h"
#include <functional>
#include <memory>
#include <string>

class FairyManager;

// The game's one contact with the advertising network: the banner at the bottom, an interstitial after
// some reincarnations, and the rewarded video the fairy offers. Every event of the network is passed to
// the main loop before its handler runs; a failed load is tried again every 30 s while offline.
class admob : public Component {
public:
    std::string Android_Banner;
    std::string Android_Interstitial;
    std::string Android_Reward;
    std::string ios_Banner;
    std::string ios_Interstitial;
    std::string ios_Reward;
    std::unique_ptr<AdInterstitial> interstitial;
    AdRewardedVideo* rewardBasedVideo = nullptr;
    bool is_close_interstitial = false;
    Ref<FairyManager> fairy;
    std::unique_ptr<AdBanner> bannerView;
    bool rewardBasedEventHandlersSet = false;

    // Set by the scene: the network, the application id, and what the start-up check looks at.
    std::shared_ptr<AdService> service;
    std::string app_id;
    StartupCheck::Needs startup_needs;
    // The banner's height in canvas units (the bottom strip).
    std::function<float()> banner_height;

    // Figures for the headless report.
    int ad_rewards = 0;
    int interstitials_shown = 0;
    int videos_shown = 0;

    admob() = default;
    // The advertisements go before the network that made them.
    ~admob() override;

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void bannerHide();
    void bannerShow();
    void interstitialShow();
    void pushAds();
    bool checkRewardAds();

    void HandleAdClosed();
    void HandleAdReLoad();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoRewardedClosed();
    void HandleRewardBasedVideoRewardedFailed();

protected:
    void Awake() override;
    void Update() override;

private:
    Routine _waitConnect();
    Routine _waitConnectReward();
    // A handler as the network may call it, from any thread: it runs on the main loop, if this is alive.
    std::function<void()> onMainLoop(void (admob::*handler)());
    StartupCheck startup_check_;
    bool startup_check_started_ = false;
    int updates_before_check_ = 0;
};
