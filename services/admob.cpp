/*
 * Keeps a banner, an interstitial and a rewarded video requested from the ad service and passes
 * their results to the game. Awake starts the service and makes the first requests; after that the
 * events drive the cycle, as a closed ad requests the next one and a failed load starts a
 * coroutine that waits for the network. Update also launches the start-up check.
 */
#include "services/admob.h"
#include "battle/FairyManager.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Routine.h"

admob::~admob() {
    bannerView.reset();
    interstitial.reset();
    // Only a borrowed pointer into the service, so it is cleared, not deleted, before the service
    // is released.
    rewardBasedVideo = nullptr;
    service.reset();
}

void admob::Awake() {
    if (!service) {
        Log::error("ads: no ad service set up; no banner, interstitial or video");
        return;
    }
    service->start(app_id);
    RequestInterstitial();
    RequestBanner();
    RequestRewardBasedVideo();
}

void admob::Update() {
    // The start-up check begins once the first frame is out: its worker and its few hundred file looks
    // are no part of what the player first sees.
    if (!startup_check_started_ && ++updates_before_check_ > 1) {
        // Reached on the second Update, when the counter goes from 1 to 2; the flag keeps later
        // frames out.
        startup_check_started_ = true;
        startup_check_.start(startup_needs);
    }
    if (service) service->update();
}

std::function<void()> admob::onMainLoop(void (admob::*handler)()) {
    // The callback holds a Ref instead of a bare this, and looks at it only once the main loop
    // runs the posted call, as the component may be gone by then.
    Ref<admob> self(this);
    return [self, handler] {
        MainThread::post([self, handler] {
            if (admob* a = self.get()) (a->*handler)();
        });
    };
}

void admob::RequestBanner() {
    if (!service) return;
    bannerView = service->createBanner(Android_Banner, banner_height ? banner_height() : 100.0f);
    bannerView->load();
}

void admob::RequestInterstitial() {
    if (!service) return;
    // The flag is set after a close or a failed load, so the finished ad is destroyed before its
    // replacement is made.
    if (is_close_interstitial && interstitial) interstitial->destroy();
    interstitial = service->createInterstitial(Android_Interstitial);
    // Handlers go on before load, so that an early failure still finds one. Each interstitial is a
    // new object and needs them again.
    interstitial->onAdClosed = onMainLoop(&admob::HandleAdClosed);
    interstitial->onAdFailedToLoad = onMainLoop(&admob::HandleAdReLoad);
    interstitial->load();
    is_close_interstitial = false;
}

void admob::RequestRewardBasedVideo() {
    if (!service) return;
    rewardBasedVideo = &service->rewardedVideo();
    // The service hands out its own video object, so the handlers are attached once and only the
    // load is repeated.
    if (!rewardBasedEventHandlersSet) {
        rewardBasedVideo->onAdRewarded = onMainLoop(&admob::HandleRewardBasedVideoRewarded);
        rewardBasedVideo->onAdClosed = onMainLoop(&admob::HandleRewardBasedVideoRewardedClosed);
        rewardBasedVideo->onAdFailedToLoad = onMainLoop(&admob::HandleRewardBasedVideoRewardedFailed);
        rewardBasedEventHandlersSet = true;
    }
    rewardBasedVideo->load(Android_Reward);
}

void admob::bannerHide() {
    if (bannerView) bannerView->hide();
}

void admob::bannerShow() {
    if (bannerView) bannerView->show();
}

void admob::interstitialShow() {
    if (interstitial && interstitial->isLoaded()) {
        ++interstitials_shown;
        interstitial->show();
    }
}

void admob::pushAds() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        ++videos_shown;
        rewardBasedVideo->show();
    }
}

bool admob::checkRewardAds() {
    return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

void admob::HandleAdClosed() {
    is_close_interstitial = true;
    RequestInterstitial();
}

void admob::HandleAdReLoad() {
    is_close_interstitial = true;
    StartCoroutine(_waitConnect());
}

void admob::HandleRewardBasedVideoRewarded() {
    ++ad_rewards;
    if (fairy) fairy->onReward();
}

void admob::HandleRewardBasedVideoRewardedClosed() {
    // The next video is requested before the fairy is told that this one is over.
    RequestRewardBasedVideo();
    if (fairy) fairy->endReward();
}

void admob::HandleRewardBasedVideoRewardedFailed() {
    StartCoroutine(_waitConnectReward());
}

Routine admob::_waitConnect() {
    for (;;) {
        // The wait comes first, so even with the network up a failed load is retried after 30 s at
        // the earliest. A request that fails again starts a new wait through its handler.
        co_await WaitForSeconds(30);
        if (service && service->isNetworkReachable()) {
            RequestInterstitial();
            co_return;
        }
    }
}

Routine admob::_waitConnectReward() {
    for (;;) {
        co_await WaitForSeconds(30);
        if (service && service->isNetworkReachable()) {
            RequestRewardBasedVideo();
            co_return;
        }
    }
}
