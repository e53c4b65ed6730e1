#pragma once
#include <functional>

// One full-screen advertisement. Its events may be raised on another thread than the main loop.
class AdInterstitial {
public:
    virtual ~AdInterstitial() = default;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // After this no event of this interstitial is raised.
    virtual void destroy() = 0;

    std::function<void()> onAdClosed;
    std::function<void()> onAdFailedToLoad;
};
