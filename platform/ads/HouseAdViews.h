#pragma once
#include <functional>
#include <string>
#include <vector>

// What the house ads show, made by the game from its own art: a banner strip, a full-screen card and a
// short video. The views run on the main loop and call back there.
class HouseAdViews {
public:
    enum class Kind { Banner, Interstitial, Video };
    virtual ~HouseAdViews() = default;
    // Files a load of this kind reads (off the main loop) to see that its creative is there.
    virtual std::vector<std::string> creativeFiles(Kind kind) const = 0;
    virtual void showBanner(float height) = 0;
    virtual void hideBanner() = 0;
    // `closed` when the player closes the card (its close control comes after `closeDelay` seconds).
    virtual void showInterstitial(float closeDelay, std::function<void()> closed) = 0;
    // `rewarded` when the video has played `seconds` to its end, `closed` when it is put away.
    virtual void showVideo(float seconds, std::function<void()> rewarded, std::function<void()> closed) = 0;
    virtual bool isShowingFullScreen() const = 0;
};
