/*
 * Turns the command line into an AppOptions value, or into an error message followed by the usage
 * text. The parser walks argv once from left to right: plain switches set a flag, and the other
 * options consume the argument after them as their value. Numbers pass through one strict
 * conversion, then a range check beside each use, and the first failure ends the parse. The rule
 * about options that exclude each other is tested after the walk, so their order on the command
 * line does not matter.
 */
#include "app/AppOptions.h"
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

// One text serves both --help, on stdout, and parse errors, on stderr. Its names and defaults are
// written by hand, so a change to the parser or to a default in AppOptions has to be repeated
// here.
const char* appUsage() {
    return "usage: orvane [options]\n"
           "  --headless              run without a window, as fast as the CPU allows\n"
           "  --seconds S             headless: game seconds to run (default 60)\n"
           "  --seed N                seed of the random source\n"
           "  --data-dir DIR          where saves and the log live (default $XDG_DATA_HOME/orvane)\n"
           "  --assets-dir DIR        packaged assets (default: assets beside the executable)\n"
           "  --screen WxH            screen size in pixels (headless default 1080x1920)\n"
           "  --dpi D                 screen density (0 = unknown)\n"
           "  --tap-rate R            headless: tap the battle field R times a second\n"
           "  --save-every S          headless: write the save at most every S game seconds (default 60; 0 = "
           "every frame)\n"
           "  --auto                  switch auto mode on\n"
           "  --report FILE|-         headless: write the JSON report to FILE or stdout\n"
           "  --profile NAME          headless: play as player profile NAME (instead of --auto, --tap-rate)\n"
           "  --profiles FILE         the player profiles (default: profiles.json in the assets)\n"
           "  --samples FILE          headless: write the game's figures every game minute as CSV\n"
           "  --progress              headless: print \"progress <game seconds> <CPU seconds>\" each game\n"
           "                          minute\n"
           "  --fps N                 headless: play at a fixed N frames a second (default: the game's own,\n"
           "                          60, or 30 in power saving)\n"
           "  --master csv|db         master data from the CSV text (default) or the database\n"
           "  --time-url URL          network time service address\n"
           "  --ads house|off|offline the game's own ads (default), none, or as if there were no network\n"
           "  --quit-after S          windowed: quit after S seconds\n"
           "  --capture FILE          windowed: save a PNG of the last frame before quitting\n"
           "  --click-once            windowed: click the middle of the window once (smoke test)\n"
           "  --share-after S         windowed: share after S seconds, as the share button does\n"
           "  --press-f11 N           windowed: press F11 N times before the capture (smoke test)\n"
           "  --debug                 show the test buttons in the options window\n"
           "  --screens DIR           render the battle and every window on the six screen shapes to PNGs\n"
           "                          in DIR (with a contact sheet), without a display, then quit\n";
}

namespace {
// Succeeds only when the whole text is one number that fits T: from_chars must report no error and
// must also stop at the very end. "12x" stops at the x and fails, though out already holds 12 by
// then, so a caller must not use out after false. Empty text, a leading space and a leading plus
// sign fail too.
template <class T> bool parseNumber(const char* s, T& out) {
    std::string_view v(s);
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}
} // namespace

// Starts from the struct's defaults and overwrites them as options appear, so an option given
// twice keeps its last value.
std::optional<AppOptions> parseAppOptions(int argc, char** argv) {
    AppOptions o;
    // Returns the empty result itself, so an error branch can report and leave in one statement.
    auto fail = [&](const std::string& why) -> std::optional<AppOptions> {
        std::fprintf(stderr, "orvane: %s\n%s", why.c_str(), appUsage());
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i on as it reads, so call it once per option. For "--seed 7" at i = 1 it returns
        // argv[2] and leaves i at 2, and the loop's own increment then goes on to 3. The argument
        // is taken whatever it looks like, which lets "-" reach --report. Null means the option
        // came last.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--auto") {
            o.autoMode = true;
        } else if (a == "--progress") {
            o.progress = true;
        } else if (a == "--click-once") {
            o.clickOnce = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--help" || a == "-h") {
            // Ends the process from inside the parser with status 0, so the caller gets no result
            // and later arguments are not looked at.
            std::fputs(appUsage(), stdout);
            std::exit(0);
        } else {
            // The value is fetched before the name is compared. A new switch without a value
            // therefore needs its own branch above this one, or it would swallow the next
            // argument.
            const char* v = value();
            if (!v) return fail("missing value after " + std::string(a));
            if (a == "--seconds") {
                // The range is judged only once the conversion has succeeded; 0 is accepted.
                if (!parseNumber(v, o.seconds) || o.seconds < 0) return fail("bad --seconds");
            } else if (a == "--seed") {
                // The seed is unsigned, so "-1" already fails in the conversion and no range check
                // is needed.
                if (!parseNumber(v, o.seed)) return fail("bad --seed");
            } else if (a == "--data-dir") {
                o.dataDir = v;
            } else if (a == "--assets-dir") {
                o.assetsDir = v;
            } else if (a == "--screen") {
                std::string_view s(v);
                auto x = s.find('x');
                // "1080x1920" splits at index 4 into "1080" and "1920". Each half is copied into a
                // string because parseNumber reads up to a terminating zero, which a view of the
                // first half does not have at the x. "1080x1920x2" fails on its second half.
                if (x == std::string_view::npos ||
                    !parseNumber(std::string(s.substr(0, x)).c_str(), o.screenWidth) ||
                    !parseNumber(std::string(s.substr(x + 1)).c_str(), o.screenHeight) ||
                    o.screenWidth <= 0 || o.screenHeight <= 0)
                    return fail("bad --screen (expected WxH)");
                // Tells an explicit size from the defaults, which the numbers alone could not if
                // someone asks for 1080x1920.
                o.screenGiven = true;
            } else if (a == "--press-f11") {
                if (!parseNumber(v, o.pressF11) || o.pressF11 < 0) return fail("bad --press-f11");
            } else if (a == "--dpi") {
                if (!parseNumber(v, o.dpi) || o.dpi < 0) return fail("bad --dpi");
            } else if (a == "--fps") {
                // The lower bound keeps the headless step of 1/fps finite. The 0 that stands for
                // the game's own rate is reached only by leaving the option out.
                if (!parseNumber(v, o.fps) || o.fps < 1 || o.fps > 240) return fail("bad --fps (1-240)");
            } else if (a == "--tap-rate") {
                if (!parseNumber(v, o.tapRate) || o.tapRate < 0) return fail("bad --tap-rate");
            } else if (a == "--save-every") {
                if (!parseNumber(v, o.saveEvery) || o.saveEvery < 0) return fail("bad --save-every");
            } else if (a == "--report") {
                o.report = v;
            } else if (a == "--profile") {
                o.profile = v;
            } else if (a == "--profiles") {
                o.profilesFile = v;
            } else if (a == "--samples") {
                o.samples = v;
            } else if (a == "--master") {
                o.master = v;
                // A rejected word is already stored, but it is dropped with o when fail returns.
                if (o.master != "csv" && o.master != "db") return fail("--master takes csv or db");
            } else if (a == "--ads") {
                o.ads = v;
                // The field stays empty unless the option is given, so "not asked" remains
                // distinct from an explicit "house".
                if (*o.ads != "house" && *o.ads != "off" && *o.ads != "offline")
                    return fail("--ads takes house, off or offline");
            } else if (a == "--time-url") {
                o.timeUrl = v;
            } else if (a == "--quit-after") {
                if (!parseNumber(v, o.quitAfter) || o.quitAfter < 0) return fail("bad --quit-after");
            } else if (a == "--share-after") {
                if (!parseNumber(v, o.shareAfter) || o.shareAfter < 0) return fail("bad --share-after");
            } else if (a == "--capture") {
                o.capturePath = v;
            } else if (a == "--screens") {
                o.screensDir = v;
            } else {
                return fail("unknown option " + std::string(a));
            }
        }
    }
    // Only a rate above 0 conflicts, so "--tap-rate 0" may stand beside a profile.
    if (o.profile && (o.autoMode || o.tapRate > 0))
        return fail("--profile says how the player plays; it cannot be combined with --auto or --tap-rate");
    return o;
}
