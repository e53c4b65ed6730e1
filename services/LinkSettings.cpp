/*
 * Loads the game's link addresses in two steps: load reads the settings file into memory and parse
 * picks the strings out of it. Unreadable or malformed input ends in an error line and empty
 * fields rather than an exception.
 */
#include "services/LinkSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

LinkSettings LinkSettings::load() {
    const std::string path = Paths::join(Paths::assets(), "settings.json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("links: cannot read " + path + "; the store links and the privacy policy are off");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

LinkSettings LinkSettings::parse(const std::string& json, const std::string& source) {
    // Passing false turns parse exceptions off; broken text then gives a discarded value, which is
    // not an object and is caught below.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    LinkSettings s;
    if (!j.is_object()) {
        Log::error("links: " + source +
                   " is not a JSON object; the store links and the privacy policy are off");
        return s;
    }
    // Each key is judged alone, so one missing or non-string value leaves the others intact.
    auto read = [&](const char* key, std::string& into) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string())
            into = it->get<std::string>();
        else
            Log::error("links: " + source + " has no \"" + key + "\"");
    };
    read("ios_store_url", s.ios_store_url);
    read("android_store_url", s.android_store_url);
    read("privacy_policy_url", s.privacy_policy_url);
    return s;
}
