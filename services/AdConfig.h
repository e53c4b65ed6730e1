#pragma once
#include "platform/ads/AdSettings.h"
#include <optional>
#include <string>

// The ad settings of the build: the "ads" object of settings.json, with the command line's mode on top.
class AdConfig {
public:
    // Reads `path`; what is missing or malformed keeps its default and is logged once.
    static AdSettings load(const std::string& path, const std::optional<std::string>& modeOverride);
    // The same from JSON text (tests).
    static AdSettings parse(const std::string& jsonText, const std::string& source,
                            const std::optional<std::string>& modeOverride);
};
