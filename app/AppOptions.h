#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the command line asks of a run.
struct AppOptions {
    bool headless = false;
    float seconds = 60; // headless: game seconds to run
    uint64_t seed = 0;  // 0: from the clock (windowed) / 1 (headless)
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    int screenWidth = 1080, screenHeight = 1920;
    bool screenGiven = false;
    float dpi = 0;
    float tapRate = 0;    // headless: taps on the battle field per second
    float saveEvery = 60; // headless: game seconds between save writes (0: every frame)
    bool autoMode = false;
    std::optional<std::string> report;       // headless: file, or "-" for stdout
    std::optional<std::string> profile;      // headless: play as this player profile
    std::optional<std::string> profilesFile; // where the profiles are (default: profiles.json in the assets)
    std::optional<std::string> samples;      // headless: CSV of the game's figures every game minute
    bool progress = false;                   // headless: "progress <game s> <CPU s>" each game minute
    int fps = 0; // headless: a fixed frame step of 1/fps s (0: the game's own, 60 or 30 when power saving)
    std::string master = "csv"; // master data source: csv or db
    std::optional<std::string> timeUrl;
    std::optional<std::string> ads; // house, off or offline (over the settings)
    // Windowed: quit after this many seconds and save a capture (smoke tests).
    float quitAfter = 0;
    std::optional<std::string> capturePath;
    bool clickOnce = false;
    // The options window shows the two test buttons.
    bool debug = false;
    // Render the battle and each window on the six screen shapes to PNGs in this folder, then quit.
    std::optional<std::string> screensDir;
    float shareAfter = 0; // windowed: share after this many seconds (0: never)
    int pressF11 = 0;     // windowed: press F11 this many times through SDL's queue (smoke test)
};

// Parses argv; on a bad argument prints usage to stderr and returns nullopt.
std::optional<AppOptions> parseAppOptions(int argc, char** argv);
const char* appUsage();

// The windowed run (SDL); returns the process exit code.
int runWindowed(const AppOptions& options);
// Tells the player in a small window why the game does not start (when a display is there).
void showStartRefusal(const std::string& message);
// The headless run; returns the process exit code.
int runHeadless(const AppOptions& options);
// The screens as pictures (SDL's offscreen video driver, no display needed); returns the exit code.
int runScreens(const AppOptions& options);
