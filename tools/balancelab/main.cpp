// The balance lab (see BalanceLab.h):
//   orvane_balancelab [run]  [--profile a,b] [--seeds 1-8] [--hours 2,24] [--jobs N] [--work DIR] [--plots]
//   orvane_balancelab tune   [--targets FILE] [--jobs N] [--work DIR] [--plots] [name=value ...]
//   orvane_balancelab plot   [--work DIR]
// `tune` writes the master tables with the given tuning values (orvane_mastergen's names), plays the
// targets' profiles on them and prints the table of targets with the measured figures.
#include "app/PlayerProfile.h"
#include "tools/balancelab/BalanceLab.h"
#include "tools/balancelab/LabData.h"
#include "tools/balancelab/LabTargets.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: orvane_balancelab [run|tune|plot] [options] [name=value ...]\n"
    "  run                 play every profile x seed x length and summarise (the default)\n"
    "  tune                the same on master tables made with the tuning values name=value (see\n"
    "                      tools/masterdata/MasterGen.cpp), then the targets with their measured values\n"
    "  plot                draw the plots of the runs in the work folder again\n"
    "  summary             the summary and the targets of the runs in the work folder again (runs.csv)\n"
    "  --profiles FILE     the player profiles (default config/profiles.json)\n"
    "  --profile a,b       the profiles to play (default: all in the file; tune: those of the targets)\n"
    "  --seeds 1-8|1,5,9   the seeds (default 1-8)\n"
    "  --hours 2,24        the game hours of each run (default 2; tune: the targets' hours)\n"
    "  --jobs N            games at once (default: one per core this may run on, as taskset allows)\n"
    "  --fps N             the games play at a fixed N frames a second (default 60; see docs/balance)\n"
    "  --work DIR          where runs/, summary.txt and plots/ go (default balance-lab beside the game)\n"
    "  --targets FILE      tune: the targets (default tools/balancelab/targets.json)\n"
    "  --plots             draw the plots (PNG, needs python3-matplotlib: ORVANE_WANT_PLOTS=1 "
    "scripts/deps.sh)\n"
    "  --game PATH         the game executable\n"
    "  --assets DIR        the assets the games use (default: the game's own; tune: its master tables are\n"
    "                      replaced)\n";

// Splits at commas and drops empty parts, so "a,,b" gives a and b, and an empty string gives an
// empty list.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string x; std::getline(in, x, ',');)
        if (!x.empty()) v.push_back(x);
    return v;
}

// Accepts single seeds and ranges, mixed: "1-3,7" gives 1, 2, 3, 7. out is cleared first, so after
// a refusal it no longer holds the earlier seeds.
bool parseSeeds(const std::string& s, std::vector<uint64_t>& out) {
    out.clear();
    for (const std::string& part : splitList(s)) {
        const size_t dash = part.find('-');
        char* end = nullptr;
        const uint64_t a = std::strtoull(part.c_str(), &end, 10);
        // No digits at the start, or seed 0, refuses the whole list.
        if (end == part.c_str() || a == 0) return false;
        uint64_t b = a;
        if (dash != std::string::npos) {
            b = std::strtoull(part.c_str() + dash + 1, &end, 10);
            // Refuses a reversed range such as 8-1, and an open one such as 5-, whose missing end
            // reads as 0. The cap of 10000 on the difference keeps a mistyped end from filling
            // memory.
            if (b < a || b - a > 10000) return false;
        }
        for (uint64_t x = a; x <= b; ++x)
            out.push_back(x);
    }
    return !out.empty();
}

bool writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
    return bool(out);
}

// Runs a command through the shell and returns its exit status, or 1 if it did not exit normally.
// Each argument is wrapped in single quotes, so spaces and shell characters in paths or tuning
// values reach the program unchanged.
int system(const std::vector<std::string>& args) {
    std::string cmd;
    for (const auto& a : args) {
        std::string q = "'";
        // A single quote can't stand inside single quotes, so it closes them, adds an escaped
        // quote and opens them again: it's becomes 'it'\''s'.
        for (char c : a)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        cmd += (cmd.empty() ? "" : " ") + q + "'";
    }
    // The std:: matters: it picks the C library's function, not this overload.
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : 1;
}

// An assets folder that is `base` except for the master tables, which `mastergen` writes.
bool tunedAssets(const fs::path& base, const fs::path& dir, const std::vector<std::string>& tuning,
                 std::string& error) {
    std::error_code ec;
    // Starts from an empty folder, so links and tables of an earlier tuning do not linger.
    fs::remove_all(dir, ec);
    // text is a real folder while the other entries are links. Were text linked as a whole, the
    // generated tables would be written into the base assets.
    fs::create_directories(dir / "text");
    for (const auto& e : fs::directory_iterator(base))
        if (e.path().filename() != "text")
            fs::create_directory_symlink(e.path(), dir / e.path().filename(), ec);
    for (const auto& e : fs::directory_iterator(base / "text")) {
        const auto name = e.path().filename().string();
        // These two names stay free for the generator. A link here would lead its output back to
        // the file in base.
        if (name != "Chara_Master.csv" && name != "Stage_Master.csv")
            fs::create_symlink(e.path(), dir / "text" / name, ec);
    }
    std::vector<std::string> args = {ORVANE_MASTERGEN, (dir / "text").string()};
    args.insert(args.end(), tuning.begin(), tuning.end());
    if (system(args) != 0) {
        error = "orvane_mastergen refused the tuning values";
        return false;
    }
    return true;
}

// Tries the import on its own first, so a missing matplotlib gives a hint on how to install it
// instead of a Python traceback from the plot script alone.
bool plots(const fs::path& work) {
    if (system({"/usr/bin/python3", "-c", "import matplotlib"}) != 0) {
        std::fprintf(stderr,
                     "orvane_balancelab: the plots need matplotlib: ORVANE_WANT_PLOTS=1 scripts/deps.sh\n");
        return false;
    }
    return system({"/usr/bin/python3", std::string(ORVANE_SOURCE_DIR) + "/tools/balancelab/plot.py",
                   work.string()}) == 0;
}

// Reads the runs listed in the work folder's index.
std::vector<RunData> loadRuns(const fs::path& work, std::string& error) {
    std::vector<RunData> runs;
    std::ifstream in(work / "runs.csv");
    std::string line;
    // The first line is the header and is dropped; a missing or empty file ends here.
    if (!std::getline(in, line)) {
        error = "no runs in " + work.string() + " (runs.csv is missing)";
        return runs;
    }
    while (std::getline(in, line)) {
        auto c = splitList(line);
        // The columns are profile, seed, hours, csv and report, in the order main writes them to
        // the index. Shorter lines are passed over.
        if (c.size() < 5) continue;
        RunData d;
        d.profile = c[0];
        d.seed = std::strtoull(c[1].c_str(), nullptr, 10);
        d.hours = std::atof(c[2].c_str());
        // One run that can't be loaded discards them all, so the caller reports the error rather
        // than summarising a part of the runs.
        if (!d.load(c[3], c[4], error)) return {};
        runs.push_back(std::move(d));
    }
    return runs;
}

// Passed to runLab as its progress callback. The statics carry the state from one call to the
// next, so it serves one lab run per process.
void showProgress(const LabProgress& p) {
    static const bool tty = ::isatty(2);
    static int lastTenth = -1;
    const std::string line = progressLine(p);
    if (tty) {
        // Returns to the start of the line, rewrites it and clears what is left of a longer one.
        // The newline comes only with the last run, so later output starts on a line of its own.
        std::fprintf(stderr, "\r%s\033[K%s", line.c_str(), p.runsDone == p.runsTotal ? "\n" : "");
    } else {
        // A log gets a line every tenth of the way.
        const int tenth =
            p.gameSecondsTotal > 0 ? static_cast<int>(10 * p.gameSecondsDone / p.gameSecondsTotal) : 10;
        // 37 of 100 game seconds is tenth 3, and nothing more is printed until tenth 4. lastTenth
        // starts at -1, so the first call always prints.
        if (tenth != lastTenth) std::fprintf(stderr, "%s\n", line.c_str());
        lastTenth = tenth;
    }
}

// What the games took: wall time (which the machine's load moves) and CPU time, and what the same games
// take on the CI machine class's two cores, one game a core, longest first.
std::string speedText(const std::vector<LabRun>& runs, int fps) {
    // The summary command passes no runs, because times are known only for games played by this
    // process, and so gets no speed text.
    if (runs.empty()) return "";
    const std::string rate =
        fps > 0 ? "the games played at " + std::to_string(fps) + " frames a second\n" : "";
    double wall = 0, slowest = 0, cpu = 0, slowestCpu = 0;
    std::vector<double> costs;
    for (const LabRun& r : runs) {
        wall += r.wallSeconds, slowest = std::max(slowest, r.wallSeconds);
        cpu += r.cpuSeconds, slowestCpu = std::max(slowestCpu, r.cpuSeconds);
        costs.push_back(r.cpuSeconds);
    }
    char b[320];
    std::snprintf(b, sizeof b,
                  "wall time of the games: %.1f s in all, the slowest %.1f s\n"
                  "CPU time of the games: %.1f s in all, the slowest %.1f s; on 2 cores that is %.1f s of "
                  "wall time (one game a core, longest first)\n",
                  wall, slowest, cpu, slowestCpu, wallOnCores(costs, 2));
    return rate + b;
}

// The CPU seconds each game day cost, the median of the seeds, for the runs of two days or more.
std::string costByDay(const std::vector<LabRun>& runs) {
    // Keyed by profile and length, so runs of different lengths never share a median. The pointers
    // refer into runs, which outlives the map.
    std::map<std::pair<std::string, double>, std::vector<const LabRun*>> groups;
    for (const LabRun& r : runs)
        if (r.ok && r.hours >= 48) groups[{r.profile, r.hours}].push_back(&r);
    std::string out;
    for (const auto& [key, group] : groups) {
        std::ostringstream line;
        line << "\n" << key.first << ", CPU seconds of a game by day (median of the seeds):";
        // Only full days are listed: a run of 60 h shows days 1 and 2.
        for (int day = 1; day * 24 <= key.second; ++day) {
            std::vector<double> v;
            for (const LabRun* r : group) {
                // Looks up the CPU seconds used up to the end of a game hour. The sample's time is
                // rounded to whole seconds before it is compared, and an hour without a sample
                // gives NaN.
                auto at = [&](int hour) {
                    if (hour == 0) return 0.0;
                    for (const auto& [s, c] : r->cost)
                        if (std::lround(s) == hour * 3600L) return c;
                    return std::nan("");
                };
                // The samples are running totals, so a day costs the difference of its two ends:
                // day 2 is hour 48 less hour 24.
                v.push_back(at(day * 24) - at((day - 1) * 24));
            }
            char b[32];
            std::snprintf(b, sizeof b, " day %d %.0f", day, median(v));
            line << b;
        }
        out += line.str() + "\n";
    }
    return out;
}

// Every game's CPU time at the end of each game hour, for a closer look at where a week's time goes.
void writeCosts(const fs::path& file, const std::vector<LabRun>& runs) {
    std::ostringstream out;
    out << "run,game_hour,cpu_seconds\n";
    for (const LabRun& r : runs)
        for (const auto& [s, c] : r.cost)
            out << r.name << ',' << std::lround(s / 3600) << ',' << c << '\n';
    // Without runs nothing is written, so the summary command leaves the cost.csv of the last
    // played games in place.
    if (!runs.empty()) writeFile(file, out.str());
}

// The summary, the day-by-day tables, the targets and the plots of the runs listed in the work folder.
int analyse(const fs::path& work, const std::vector<LabRun>& runs, int fps, const std::string& command,
            const TargetSet& targets, const std::vector<std::string>& tuning, bool wantPlots) {
    std::string error;
    auto data = loadRuns(work, error);
    if (data.empty()) {
        std::fprintf(stderr, "orvane_balancelab: %s\n", error.c_str());
        return 1;
    }
    const auto groups = groupRuns(data);
    const SummaryTable table = summarise(groups);
    std::string summary = table.text() + speedText(runs, fps);
    // Day-by-day tables need at least two days; shorter groups appear only in the summary table.
    for (const RunGroup& g : groups)
        if (g.hours >= 48) summary += "\n" + daily(g).text();
    summary += costByDay(runs);
    writeCosts(work / "cost.csv", runs);
    std::cout << summary;
    writeFile(work / "summary.txt", summary);
    writeFile(work / "summary.csv", table.csv());

    int rc = 0;
    // A plain run never loads the targets, so there is nothing to measure for it.
    if (command == "tune" || command == "summary") {
        const auto results = targets.measure(groups);
        std::string md = command == "summary" ? "Runs of " + work.string() + ":" : "Tuning:";
        for (const auto& t : tuning)
            md += " " + t;
        if (tuning.empty() && command == "tune") md += " (the committed master tables' values)";
        if (fps > 0) md += " (the games at " + std::to_string(fps) + " frames a second)";
        md += "\n\n" + targetTable(results);
        std::cout << "\n" << md;
        writeFile(work / "targets.md", md);
        // An unmet target becomes the exit status, so a script can tell from it whether a tuning
        // holds.
        for (const auto& r : results)
            if (!r.met) rc = 1;
    }
    if (wantPlots && !plots(work)) rc = rc ? rc : 1;
    if (wantPlots) std::cout << "plots in " << (work / "plots").string() << "\n";
    return rc;
}

} // namespace

// Reads the options, settles what to play, plays it and analyses the result. Bad arguments,
// profiles or targets files exit with 2; failed games, refused tuning values, failed plots and
// unmet targets exit with 1.
int main(int argc, char** argv) {
    std::string command = "run";
    LabOptions o;
    o.game = ORVANE_BINARY;
    o.profilesFile = std::string(ORVANE_SOURCE_DIR) + "/config/profiles.json";
    o.seeds = {1, 2, 3, 4, 5, 6, 7, 8};
    o.workDir = (fs::path(ORVANE_BINARY).parent_path() / "balance-lab").string();
    std::string targetsFile = std::string(ORVANE_SOURCE_DIR) + "/tools/balancelab/targets.json";
    std::vector<std::string> tuning, profileList;
    std::vector<double> hours;
    bool wantPlots = false, seedsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it. After the last argument it gives an
        // empty string, which --seeds, --jobs and --fps refuse.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        // The command counts only as the first argument. That also means command is settled before
        // a name=value argument is met, which only tune accepts.
        if (i == 1 && (a == "run" || a == "tune" || a == "plot" || a == "summary")) {
            command = a;
        } else if (a == "--profiles") {
            o.profilesFile = next();
        } else if (a == "--profile") {
            profileList = splitList(next());
        } else if (a == "--seeds") {
            if (!parseSeeds(next(), o.seeds)) {
                std::fprintf(stderr, "orvane_balancelab: bad --seeds (1-8 or 1,5,9)\n");
                return 2;
            }
            seedsGiven = true;
        } else if (a == "--hours") {
            for (const auto& h : splitList(next())) {
                const double v = std::atof(h.c_str());
                // Written as a negation so that NaN, which atof can return for "nan", is refused
                // as well. Text that is no number reads as 0 and fails too.
                if (!(v > 0 && v <= 24 * 365)) {
                    std::fprintf(stderr, "orvane_balancelab: bad --hours %s\n", h.c_str());
                    return 2;
                }
                hours.push_back(v);
            }
        } else if (a == "--jobs") {
            o.jobs = std::atoi(next().c_str());
            // 0 can't be asked for, since further down it means that defaultJobs chooses.
            if (o.jobs < 1) {
                std::fprintf(stderr, "orvane_balancelab: bad --jobs\n");
                return 2;
            }
        } else if (a == "--fps") {
            o.fps = std::atoi(next().c_str());
            if (o.fps < 1 || o.fps > 240) {
                std::fprintf(stderr, "orvane_balancelab: bad --fps (1-240)\n");
                return 2;
            }
        } else if (a == "--work") {
            o.workDir = next();
        } else if (a == "--targets") {
            targetsFile = next();
        } else if (a == "--plots") {
            wantPlots = true;
        } else if (a == "--game") {
            o.game = next();
        } else if (a == "--assets") {
            // For tune this becomes the base folder that the tuned assets are linked to, not the
            // folder the games use.
            o.assetsDir = next();
        } else if (command == "tune" && a.find('=') != std::string::npos && a[0] != '-') {
            tuning.push_back(a);
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    const fs::path work = o.workDir;
    // Leaves before anything is cleared, since the plots are drawn from the runs already in the
    // work folder.
    if (command == "plot") return plots(work) ? 0 : 1;

    TargetSet targets;
    std::string error;
    std::vector<LabRun> runs;
    if (command == "summary") {
        if (!targets.load(targetsFile, error)) {
            std::fprintf(stderr, "orvane_balancelab: %s\n", error.c_str());
            return 2;
        }
        // runs is still empty here, and the return comes before the old runs are removed, so the
        // earlier results are read again from runs.csv.
        return analyse(work, runs, o.fps, command, targets, tuning, wantPlots);
    }
    if (command == "tune") {
        if (!targets.load(targetsFile, error)) {
            std::fprintf(stderr, "orvane_balancelab: %s\n", error.c_str());
            return 2;
        }
        // The targets file only fills in what the command line left open: explicit seeds, hours
        // and profiles win. They must be set before the general defaults below, which would
        // otherwise apply.
        if (!seedsGiven) o.seeds = targets.seeds;
        if (hours.empty()) hours = {targets.hours};
        if (profileList.empty()) profileList = targets.profiles;
        // base has to be read before o.assetsDir is pointed at the tuned folder; the other way
        // round, the folder would be its own base.
        const fs::path base = o.assetsDir.empty() ? fs::path(ORVANE_ASSETS_DIR) : fs::path(o.assetsDir);
        o.assetsDir = (work / "assets").string();
        if (!tunedAssets(base, o.assetsDir, tuning, error)) {
            std::fprintf(stderr, "orvane_balancelab: %s\n", error.c_str());
            return 1;
        }
    }
    if (hours.empty()) hours = {2};
    o.hours = hours;
    // Still empty here means that neither the command line nor the targets named a profile, so all
    // names from the profiles file are used.
    if (profileList.empty()) profileList = PlayerProfile::names(o.profilesFile, error);
    if (profileList.empty()) {
        std::fprintf(stderr, "orvane_balancelab: %s\n", error.empty() ? "no profiles" : error.c_str());
        return 2;
    }
    // Tries every profile before the old runs are removed, so a mistyped name costs neither the
    // earlier results nor any playing time.
    for (const auto& name : profileList)
        if (!PlayerProfile::load(o.profilesFile, name, error)) {
            std::fprintf(stderr, "orvane_balancelab: %s\n", error.c_str());
            return 2;
        }
    o.profiles = profileList;

    std::error_code ec;
    // Clears the files of earlier runs and their plots, so what is there afterwards belongs to
    // this call. Errors go to ec and don't stop the lab.
    fs::remove_all(work / "runs", ec);
    fs::remove_all(work / "plots", ec);
    // Every combination is one game: 2 profiles, 8 seeds and 2 lengths make 32.
    const size_t games = o.profiles.size() * o.seeds.size() * o.hours.size();
    if (o.jobs == 0) o.jobs = defaultJobs(games);
    // The pointer from c_str() belongs to a temporary string, which lives until the end of this
    // whole statement; don't move it into a variable of its own.
    std::fprintf(
        stderr,
        "orvane_balancelab: %zu games (%zu profiles x %zu seeds x %zu lengths), %d at once%s, in %s\n", games,
        o.profiles.size(), o.seeds.size(), o.hours.size(), o.jobs,
        o.fps > 0 ? (" at " + std::to_string(o.fps) + " frames a second").c_str() : "", work.c_str());
    runs = runLab(o, showProgress);

    // The columns must stay in the order loadRuns reads them. Only runs that succeeded are listed.
    std::string index = "profile,seed,hours,csv,report\n";
    int failed = 0;
    for (const LabRun& r : runs) {
        if (!r.ok) {
            std::fprintf(stderr, "FAILED %s: %s\n", r.name.c_str(), r.error.c_str());
            ++failed;
            continue;
        }
        std::ostringstream line;
        line << r.profile << ',' << r.seed << ',' << r.hours << ',' << r.csv << ',' << r.report << '\n';
        index += line.str();
    }
    writeFile(work / "runs.csv", index);
    // The index is written before this exit, so the summary command can still work on the games
    // that did finish.
    if (failed) return 1;

    return analyse(work, runs, o.fps, command, targets, tuning, wantPlots);
}
