#pragma once
#include <optional>
#include <string>
#include <vector>

// How a simulated player plays a headless run: a designer's data (config/profiles.json), so a new kind of
// player is a new entry there, not new code.
struct PlayerProfile {
    std::string name;
    bool autoMode = false;
    float tapRate = 0;             // battle-field taps a second
    bool tapFairy = false;         // taps the fairy once during each crossing
    bool watchFairyVideos = false; // watches the fairy's video offer to the end
    bool buyLimitBreaks = false;   // buys a limit break whenever the diamonds allow
    float pressGap = 0.5f;         // game seconds between two presses of a menu button
    float forceTenseiAfterStall =
        0; // game seconds without a new stage before a forced reincarnation; 0 never

    // The profile `name` of the profiles file at `path`; on failure nothing, with `error` saying why.
    static std::optional<PlayerProfile> load(const std::string& path, const std::string& name,
                                             std::string& error);
    // The names in the file, in file order (empty on failure, with `error` set).
    static std::vector<std::string> names(const std::string& path, std::string& error);
};
