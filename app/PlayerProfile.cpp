/*
 * Reads simulated players from a JSON file and checks them strictly before they are used. Listing
 * and loading share one reader, which guarantees an object under "profiles"; loading then refuses
 * unknown keys before it converts any value. The first problem found fills the error text and ends
 * the load, so no half-read profile is returned.
 */
#include "app/PlayerProfile.h"
#include <fstream>
#include <nlohmann/json.hpp>

namespace {
std::optional<nlohmann::ordered_json> readProfiles(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the player profiles " + path;
        return std::nullopt;
    }
    // The false turns exceptions off: broken JSON comes back as a discarded value, tested first
    // below. The ordered type keeps the file order that names() promises.
    auto j = nlohmann::ordered_json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("profiles") || !j["profiles"].is_object()) {
        error = path + ": not a profiles file (a JSON object with an object \"profiles\")";
        return std::nullopt;
    }
    return j;
}
} // namespace

std::vector<std::string> PlayerProfile::names(const std::string& path, std::string& error) {
    std::vector<std::string> v;
    if (auto j = readProfiles(path, error))
        for (auto& [k, _] : (*j)["profiles"].items())
            v.push_back(k);
    return v;
}

std::optional<PlayerProfile> PlayerProfile::load(const std::string& path, const std::string& name,
                                                 std::string& error) {
    auto j = readProfiles(path, error);
    if (!j) return std::nullopt;
    const auto& all = (*j)["profiles"];
    // The contains test has to come first, because indexing a const JSON object with an absent key
    // is undefined.
    if (!all.contains(name) || !all[name].is_object()) {
        error = path + ": no player profile \"" + name + "\"";
        return std::nullopt;
    }
    const auto& e = all[name];
    PlayerProfile p;
    p.name = name;
    static const char* const kKeys[] = {"auto",
                                        "tap_rate",
                                        "tap_fairy",
                                        "watch_fairy_videos",
                                        "buy_limit_breaks",
                                        "press_gap",
                                        "force_tensei_after_stall"};
    // A misspelt key such as "taprate" stops the load instead of quietly leaving the default in
    // place.
    for (auto& [k, v] : e.items()) {
        bool known = false;
        for (const char* key : kKeys)
            known = known || k == key;
        if (!known) {
            error = path + ": profile \"" + name + "\" has an unknown key \"" + k + "\"";
            return std::nullopt;
        }
        (void)v;
    }
    // An absent key counts as success and keeps the struct's default; false means a wrong type,
    // with error set.
    auto flag = [&](const char* key, bool& out) {
        if (!e.contains(key)) return true;
        if (!e[key].is_boolean()) {
            error = path + ": profile \"" + name + "\": \"" + key + "\" must be true or false";
            return false;
        }
        out = e[key].get<bool>();
        return true;
    };
    // Both limits are inclusive: a tap_rate of 60 passes and 61 fails.
    auto seconds = [&](const char* key, float& out, float most) {
        if (!e.contains(key)) return true;
        if (!e[key].is_number() || e[key].get<double>() < 0 || e[key].get<double>() > most) {
            error = path + ": profile \"" + name + "\": \"" + key + "\" must be a number from 0 to " +
                    std::to_string(static_cast<int>(most));
            return false;
        }
        out = e[key].get<float>();
        return true;
    };
    // The chain stops at its first failure, so error describes the first bad key in this order.
    if (!flag("auto", p.autoMode) || !seconds("tap_rate", p.tapRate, 60) || !flag("tap_fairy", p.tapFairy) ||
        !flag("watch_fairy_videos", p.watchFairyVideos) || !flag("buy_limit_breaks", p.buyLimitBreaks) ||
        !seconds("press_gap", p.pressGap, 60) ||
        !seconds("force_tensei_after_stall", p.forceTenseiAfterStall, 7 * 24 * 3600))
        return std::nullopt;
    return p;
}
