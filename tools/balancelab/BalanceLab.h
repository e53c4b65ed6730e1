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
    int jobs = 0;           // games at once (0: defaultJobs)
    int fps = 0;            // the games' fixed frames a second (0: the game's own, 60)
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
    double cpuSeconds = 0; // the game's CPU time (user and system), which the machine's load hardly moves
    // The CPU time the game had used at the end of each game hour (game seconds, CPU seconds).
    std::vector<std::pair<double, double>> cost;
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

// The cores this process may run on (its CPU affinity, so `taskset -c 0,1` counts 2).
int usableCores();
// Games at once by default: one per usable core, never more than there are games.
int defaultJobs(size_t games);
// The order the games start in: the longest first (by game hours), so that on few cores the last game to
// end is a short one; equal lengths keep their order.
std::vector<size_t> launchOrder(const std::vector<LabRun>& runs);
// The wall time games of these costs (CPU seconds) take on `cores` cores, one game a core at a time, the
// costliest first.
double wallOnCores(std::vector<double> costs, int cores);

// A text progress bar: "[#####-----]  50%  3/6 runs  2 running  game 84.0 h of 168.0 h  1m20s, 1m20s left".
std::string progressLine(const LabProgress& p, int width = 30);
