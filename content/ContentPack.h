#pragma once
#include <string>
#include <vector>

#include "content/ContentTypes.h"

namespace content {

// Runs the generators and writes the pack: pictures under sprites/, sounds as WAV, and optionally one
// contact sheet per category.
class ContentPack {
public:
    struct Options {
        std::string out_dir;
        std::string only;       // one category, or empty for all
        std::string sheets_dir; // contact sheets go here when not empty
        std::string overrides;  // a folder of hand-made files that replace generated ones by path
    };

    // True when every piece was generated, matches the manifest and was written.
    static bool generate(const Options& options);

    // The pieces of one category, in manifest order (no files written).
    static PictureSet pictures(const std::string& category);
    static ClipSet clips(const std::string& category);
    static bool isSoundCategory(const std::string& category) { return category == "se" || category == "bgm"; }
};

} // namespace content
