#pragma once
#include <string>

// How the ad service behaves: which provider answers, and the ids the game asks for.
struct AdSettings {
    enum class Mode {
        House,   // the game's own creatives
        Off,     // nothing is loaded and nothing is shown
        Offline, // every load fails and the network is never reachable (to see the retries)
    };
    Mode mode = Mode::House;
    // Seconds of game time (unscaled) a load takes before it answers.
    float loadDelay = 2.0f;
    // Seconds before an interstitial can be closed.
    float interstitialCloseDelay = 3.0f;
    // Length of a rewarded video in seconds.
    float videoSeconds = 15.0f;
    std::string appId;
    std::string androidBanner, androidInterstitial, androidReward;
    std::string iosBanner, iosInterstitial, iosReward;

    // "house", "off" or "offline"; false for anything else (the mode is left as it was).
    static bool parseMode(const std::string& text, Mode& out);
    static const char* modeName(Mode m);
};
