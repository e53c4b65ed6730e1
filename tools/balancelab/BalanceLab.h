#pragma once
// The balance lab: many headless games at once (seeds × player profiles × game hours), each writing a CSV
// of the game's figures for every game minute and a report of its lives; then a summary over the seeds.
// Every game is its own process of the real game binary, so the runs share nothing and use every core.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LabOptions {
    std::string game;         // the orvane executable
    std::string profilesFile; // the player profiles
    std::vector<std::string> profiles;
    std::vector<uint64_t> seeds;
    std::vector<double> hours;
    int jobs = 1;
    std::string workDir;    // runs/, summary.csv and plots/ go here
    std::string assetsDir;  // empty: the game's own
    std::string scratchDir; // the games' data folders (saves); empty: a folder in /dev/shm or workDir
};

struct LabRun {
    std::string profile;
    uint64_t seed = 0;
    double hours = 0;
    std::string name;   // profile-sSEED-HOURSh
    std::string csv;    // samples
    std::string report; // the game's report
    std::string log;    // its stderr
    bool ok = false;
    std::string error;
    double wallSeconds = 0;
};

// What the progress display is told, about twice a second and at the end.
struct LabProgress {
    double gameSecondsDone = 0, gameSecondsTotal = 0;
    int runsDone = 0, runsRunning = 0, runsTotal = 0, runsFailed = 0;
    double wallSeconds = 0;
};

// Runs every combination; `progress` may be empty.
std::vector<LabRun> runLab(const LabOptions& options,
                           const std::function<void(const LabProgress&)>& progress);

// A text progress bar: "[#####-----]  50%  3/6 runs  2 running  game 84.0 h of 168.0 h  1m20s, 1m20s left".
std::string progressLine(const LabProgress& p, int width = 30);
