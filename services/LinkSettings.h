#pragma once
#include <string>

// The addresses the game links to: the two store pages named in the share text and the privacy
// policy. Build settings, read from settings.json beside the assets.
struct LinkSettings {
    std::string ios_store_url;
    std::string android_store_url;
    std::string privacy_policy_url;

    // Reads settings.json of the assets folder; a missing or unreadable value is logged and stays empty
    // (the share text then names no link, the policy button opens nothing).
    static LinkSettings load();
    static LinkSettings parse(const std::string& json, const std::string& source);
};
