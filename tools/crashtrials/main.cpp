// Crash trials by the thousand (see CrashTrials.h):
//   orvane_crashtrials [--trials N] [--seed S] [--game PATH] [--work DIR] [--max-kill-ms MS] [--verbose]
#include "tools/crashtrials/CrashTrials.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

// Exits with 0 when no trial failed, 1 when at least one did, and 2 for an unknown option, so a
// script can tell a failed run from a mistyped one.
int main(int argc, char** argv) {
    CrashTrialOptions o;
    o.trials = 1000;
    o.game = ORVANE_BINARY;
    // The process id in the name keeps runs going on at the same time out of each other's folders.
    o.workDir =
        (std::filesystem::temp_directory_path() / ("orvane-crashtrials-" + std::to_string(::getpid())))
            .string();
    bool verbose = false, keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i onto the option's value so the loop does not take it for an option; at the end
        // of the line it gives an empty string instead of reading past the arguments.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--trials")
            o.trials = std::atoi(next());
        else if (a == "--seed")
            o.seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--game")
            o.game = next();
        else if (a == "--work")
            o.workDir = next(), keep = true;
        else if (a == "--max-kill-ms")
            o.maxKillMs = std::atoi(next());
        else if (a == "--verbose")
            verbose = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--trials N] [--seed S] [--game PATH] [--work DIR] [--max-kill-ms MS] "
                         "[--verbose]\n",
                         argv[0]);
            return 2;
        }
    }
    auto r = runCrashTrials(o, [&](const std::string& line) {
        if (verbose) std::printf("%s\n", line.c_str());
    });
    for (const auto& f : r.failures)
        std::printf("FAIL %s\n", f.c_str());
    std::printf("%d trials, %d completed writes seen, %d kills during a write, %zu failures\n", r.trials,
                r.writesSeen, r.killedDuringWrite, r.failures.size());
    // Only the default folder is deleted, and only after a run without failures; a folder named
    // with --work stays.
    if (!keep && r.failures.empty())
        std::filesystem::remove_all(o.workDir);
    else
        std::printf("save folder and journals kept in %s\n", o.workDir.c_str());
    return r.failures.empty() ? 0 : 1;
}
