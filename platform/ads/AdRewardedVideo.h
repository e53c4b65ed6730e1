#pragma once
#include <functional>
#include <string>

// The one shared rewarded video. A video watched to its end raises rewarded, then closed; one closed
// early raises closed only. Its events may be raised on another thread than the main loop.
class AdRewardedVideo {
public:
    virtual ~AdRewardedVideo() = default;
    virtual void load(const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    std::function<void()> onAdRewarded;
    std::function<void()> onAdClosed;
    std::function<void()> onAdFailedToLoad;
};
