#pragma once
// Crash trials: the real headless game is killed with SIGKILL at random moments (most counted from its
// first save write, one in five from its launch) and started again, over and over on the same save folder.
// After every kill the save must load, and no file may be older than the last write the game completed before
// the kill.
//
// The game's save journal (ORVANE_SAVE_JOURNAL) tells what was written: a "begin <file> <crc>" line
// before each write and a "done <file> <crc>" line once it is complete (the crc is the CRC-32 of the
// whole file). After a kill each file must hold the last completed write, or the one under way.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CrashTrialOptions {
    std::string game;    // the orvane executable
    std::string workDir; // made if missing; the save folder and journals live here
    int trials = 50;
    uint64_t seed = 1;
    int minKillMs = 5;   // the kill comes this long after the start, at the earliest
    int maxKillMs = 250; // and at the latest
    int freshEvery = 10; // trials on one save folder before a new player starts (0: never)
};

struct CrashTrialResult {
    int trials = 0;
    int writesSeen = 0;        // completed writes in all the journals
    int killedDuringWrite = 0; // kills that landed between a "begin" and its "done"
    std::vector<std::string> failures;
};

// Runs the trials; `progress` (may be empty) gets a line per trial.
CrashTrialResult runCrashTrials(const CrashTrialOptions& options,
                                const std::function<void(const std::string&)>& progress = {});
