/*
 * Builds the ad settings in layers: built-in defaults first, then the "ads" object of the JSON
 * text, then the mode override. Each value is checked by itself, so one bad entry is logged and
 * the others still count. load only reads the file and passes its text to parse.
 */
#include "services/AdConfig.h"
#include "platform/core/Log.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
// Changes out only when the key holds a string. A missing key is silent, and another type is
// logged with the value kept; where is the path shown in that message.
void readText(const nlohmann::json& o, const char* key, std::string& out, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        Log::warning("ads: " + where + "." + key + " is not text; kept \"" + out + "\"");
}
// Accepts numbers from 0 to 3600, both ends included: 2.5 is taken, while -1, 4000 or "5" leaves
// out as it was with a warning.
void readSeconds(const nlohmann::json& o, const char* key, float& out, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 3600)
        out = it->get<float>();
    else
        Log::warning("ads: " + where + "." + key + " is not a number of seconds; kept the default");
}
} // namespace

AdSettings AdConfig::parse(const std::string& jsonText, const std::string& source,
                           const std::optional<std::string>& modeOverride) {
    AdSettings s;
    // Defaults: the house units of this game.
    s.appId = "orvane-house";
    s.androidBanner = s.iosBanner = "orvane-house/banner";
    s.androidInterstitial = s.iosInterstitial = "orvane-house/interstitial";
    s.androidReward = s.iosReward = "orvane-house/reward";
    // With exceptions turned off, malformed text yields a discarded value. That is not an object,
    // so it ends in the warning branch below with the defaults.
    const nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    auto ads = j.is_object() ? j.find("ads") : j.end();
    if (!j.is_object() || ads == j.end() || !ads->is_object()) {
        Log::warning("ads: " + source + " has no \"ads\" settings; house ads with the default units");
    } else {
        const nlohmann::json& a = *ads;
        // Starts from the default mode's name, so a file without "mode" goes through the same
        // parseMode call.
        std::string mode = AdSettings::modeName(s.mode);
        readText(a, "mode", mode, "ads");
        if (!AdSettings::parseMode(mode, s.mode))
            Log::warning("ads: " + source + " names the mode \"" + mode + "\"; house ads instead");
        readSeconds(a, "load_delay", s.loadDelay, "ads");
        readSeconds(a, "interstitial_close_delay", s.interstitialCloseDelay, "ads");
        readSeconds(a, "video_seconds", s.videoSeconds, "ads");
        readText(a, "app_id", s.appId, "ads");
        // The pointers lead into s, so both platforms share one loop body that writes to their own
        // unit fields.
        for (auto [platform, banner, inter, reward] :
             {std::tuple{"android", &s.androidBanner, &s.androidInterstitial, &s.androidReward},
              std::tuple{"ios", &s.iosBanner, &s.iosInterstitial, &s.iosReward}}) {
            auto p = a.find(platform);
            // A platform without an object of its own is skipped silently and keeps the default
            // units.
            if (p == a.end() || !p->is_object()) continue;
            const std::string where = std::string("ads.") + platform;
            readText(*p, "banner", *banner, where);
            readText(*p, "interstitial", *inter, where);
            readText(*p, "reward", *reward, where);
        }
    }
    // Comes after the file so that a valid override wins; an unknown one leaves the mode settled
    // above.
    if (modeOverride && !AdSettings::parseMode(*modeOverride, s.mode))
        Log::warning("ads: unknown mode \"" + *modeOverride + "\"; kept " + AdSettings::modeName(s.mode));
    return s;
}

AdSettings AdConfig::load(const std::string& path, const std::optional<std::string>& modeOverride) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, which parse treats like malformed JSON.
    if (in) text << in.rdbuf();
    return parse(text.str(), path, modeOverride);
}
