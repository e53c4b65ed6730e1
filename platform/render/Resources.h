#pragma once
#include "platform/render/Sprite.h"
#include <memory>
#include <optional>
#include <string>

// Named resources from the packaged assets folder:
//   text "Stage_Master"      → assets/text/Stage_Master.txt (or .csv)
//   sprite "monster/12"      → assets/sprites/monster/12.png
//   sound "se/se_03"         → assets/se/se_03.ogg if there is one, else assets/se/se_03.wav
class Resources {
public:
    static std::optional<std::string> LoadText(const std::string& name);
    // Cached by name; null (and one log line) when the picture is missing.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name);
    static std::string spritePath(const std::string& name);
    static std::string soundPath(const std::string& name);
    static std::string textPath(const std::string& name);
    static bool hasSprite(const std::string& name);
    // A plain file (or a link to one) at `path`: found in its folder's listing, made once, or else asked
    // for itself, so a file written after the listing is still found.
    static bool fileExists(const std::string& path);
    static void clearCache();
};
