// orvane_contentgen OUTDIR [--only CATEGORY] [--contact-sheets [DIR]] [--overrides DIR]
// Generates the game's pictures and sounds into OUTDIR (the build's assets folder).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/ContentManifest.h"
#include "content/ContentPack.h"

namespace {

// Returns the exit status 2, so main can return its result directly. The categories come from the
// manifest, so the text follows any change there.
int usage() {
    std::fprintf(
        stderr,
        "usage: orvane_contentgen OUTDIR [--only CATEGORY] [--contact-sheets [DIR]] [--overrides DIR]\n"
        "categories:");
    for (const std::string& c : ContentManifest::categories())
        std::fprintf(stderr, " %s", c.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    content::ContentPack::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--only" && i + 1 < argc) {
            o.only = argv[++i];
        } else if (a == "--overrides" && i + 1 < argc) {
            o.overrides = argv[++i];
        } else if (a == "--contact-sheets") {
            // The next argument is taken as the sheets folder only once OUTDIR is known. In
            // "--contact-sheets out", out is therefore OUTDIR and the sheets go to the default
            // place.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0 && !o.out_dir.empty())
                o.sheets_dir = argv[++i];
            else
                o.sheets_dir = "-";
        } else if (a.rfind("--", 0) == 0 || !o.out_dir.empty()) {
            // Also reached by --only or --overrides as the last argument without a value, and by a
            // second folder.
            return usage();
        } else {
            o.out_dir = a;
        }
    }
    if (o.out_dir.empty()) return usage();
    // The dash is resolved only after the loop, because OUTDIR may follow the option. The path is
    // made absolute first, as a bare "assets" has an empty parent; build/assets gives
    // build/contact-sheets.
    if (o.sheets_dir == "-")
        o.sheets_dir = (std::filesystem::absolute(o.out_dir).parent_path() / "contact-sheets").string();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = content::ContentPack::generate(o);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("orvane_contentgen: %s in %.2f s%s%s\n", ok ? "content pack written" : "FAILED", s,
                o.sheets_dir.empty() ? "" : "; contact sheets in ", o.sheets_dir.c_str());
    return ok ? 0 : 1;
}
