/*
 * Runs a batch of headless games as child processes, a limited number at a time, and collects how
 * each one ended. runLab lists every profile, seed and length, then loops: launch fills the free
 * slots, poll waits on the games' stdout pipes, and readProgress takes their progress lines until
 * a pipe closes, which is the sign to reap the process. Results are written into the list by
 * index, so it keeps the order of the options although the games start longest first. One thread
 * does all of it, so the counters need no lock.
 */
#include "tools/balancelab/BalanceLab.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string hoursText(double h) {
    std::ostringstream s;
    s << h;
    return s.str();
}

struct Running {
    // Position in the list of runs, not in the launch order; it stays valid when other running
    // games are erased.
    size_t index;
    pid_t pid;
    int out; // the read end of the game's stdout
    std::string pending;
    double done = 0; // game seconds reported so far
    std::chrono::steady_clock::time_point started;
    fs::path data;
};

// Starts one game with its stdout on a pipe and its stderr in the run's log.
bool launch(const LabOptions& o, const LabRun& run, const fs::path& data, Running& r, std::string& error) {
    std::vector<std::string> args = {
        o.game,       "--headless",
        "--seconds",  std::to_string(static_cast<long long>(std::llround(run.hours * 3600))),
        "--seed",     std::to_string(run.seed),
        "--profile",  run.profile,
        "--profiles", o.profilesFile,
        "--data-dir", data.string(),
        "--samples",  run.csv,
        "--report",   run.report,
        "--progress"};
    if (!o.assetsDir.empty()) args.insert(args.end(), {"--assets-dir", o.assetsDir});
    if (o.fps > 0) args.insert(args.end(), {"--fps", std::to_string(o.fps)});
    std::vector<std::string> env;
    // The game's log lines go to its stderr, which is the run's log file.
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ORVANE_QUIET=")) env.emplace_back(*e);
    // The pointers are taken only once args and env are complete, as a later insertion could move
    // the strings and leave them dangling. Both arrays must end in a null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipefd[2];
    if (::pipe(pipefd) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child performs these in order, so stdout is duplicated from the write end before that
    // end is closed. The parent drops its own write end after the spawn; while it held one,
    // reading would never reach end of file.
    posix_spawn_file_actions_adddup2(&fa, pipefd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipefd[0]);
    posix_spawn_file_actions_addclose(&fa, pipefd[1]);
    posix_spawn_file_actions_addopen(&fa, 2, run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(pipefd[1]);
    // posix_spawn returns its error code instead of setting errno. On failure both pipe ends are
    // closed; on success the caller must close r.out and wait for r.pid.
    if (rc != 0) {
        ::close(pipefd[0]);
        error = "cannot start " + o.game + ": " + std::strerror(rc);
        return false;
    }
    r.pid = pid;
    r.out = pipefd[0];
    return true;
}

// Takes the "progress <game seconds> <CPU seconds>" lines the game has written so far; false once the pipe
// is closed.
bool readProgress(Running& r, LabRun& run) {
    // One read may end inside a line: given "progress 3600 12.5", a newline and "prog", done
    // becomes 3600, cost gains (3600, 12.5), and "prog" waits in pending for the next call.
    char buf[4096];
    const ssize_t n = ::read(r.out, buf, sizeof buf);
    if (n <= 0) return n < 0 && (errno == EINTR || errno == EAGAIN);
    r.pending.append(buf, static_cast<size_t>(n));
    size_t nl;
    while ((nl = r.pending.find('\n')) != std::string::npos) {
        const std::string line = r.pending.substr(0, nl);
        r.pending.erase(0, nl + 1);
        if (!line.starts_with("progress ")) continue;
        char* end = nullptr;
        r.done = std::strtod(line.c_str() + 9, &end);
        const double cpu = std::strtod(end, nullptr);
        const long seconds = std::lround(r.done);
        // Only reports at whole game hours are kept: 3600 and 7200 go into cost, 5400 does not.
        if (seconds > 0 && seconds % 3600 == 0) run.cost.emplace_back(r.done, cpu);
    }
    return true;
}

std::string lastLines(const std::string& path, size_t most) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::string out;
    for (size_t i = lines.size() > most ? lines.size() - most : 0; i < lines.size(); ++i)
        out += (out.empty() ? "" : " | ") + lines[i];
    return out;
}

// Shows two units at most: 3725 s is "1h02m" and 80 s is "1m20s"; infinite, NaN or negative input
// gives "?".
std::string duration(double s) {
    if (!std::isfinite(s) || s < 0) return "?";
    const long t = std::lround(s);
    char b[32];
    if (t >= 3600)
        std::snprintf(b, sizeof b, "%ldh%02ldm", t / 3600, t / 60 % 60);
    else if (t >= 60)
        std::snprintf(b, sizeof b, "%ldm%02lds", t / 60, t % 60);
    else
        std::snprintf(b, sizeof b, "%lds", t);
    return b;
}

} // namespace

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
}

int defaultJobs(size_t games) {
    // usableCores is at least 1, which keeps the bounds in the order clamp requires. On 4 cores, 6
    // games give 4 and 0 games give 1.
    return static_cast<int>(std::clamp<size_t>(games, 1, static_cast<size_t>(usableCores())));
}

std::vector<size_t> launchOrder(const std::vector<LabRun>& runs) {
    // Sorts indices and leaves the runs in place: hours of 1, 24, 24 give the order 1, 2, 0.
    std::vector<size_t> order(runs.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return runs[a].hours > runs[b].hours; });
    return order;
}

double wallOnCores(std::vector<double> costs, int cores) {
    std::sort(costs.begin(), costs.end(), std::greater<>());
    // Each entry is the time a core becomes free, and the next cost goes to the earliest. Costs 5,
    // 4, 3, 3 on 2 cores reach 5 and 4, then 5 and 7, then 8 and 7, so the result is 8.
    std::vector<double> freeAt(static_cast<size_t>(std::max(1, cores)), 0.0);
    for (double c : costs)
        *std::min_element(freeAt.begin(), freeAt.end()) += c;
    return *std::max_element(freeAt.begin(), freeAt.end());
}

std::string progressLine(const LabProgress& p, int width) {
    const double f =
        p.gameSecondsTotal > 0 ? std::clamp(p.gameSecondsDone / p.gameSecondsTotal, 0.0, 1.0) : 1;
    // Rounded down, so the bar is full only when f is 1. The clamp on f keeps filled within width;
    // a negative difference would turn into a huge size_t below.
    const int filled = static_cast<int>(std::floor(f * width));
    std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(width - filled), '-') + "]";
    char b[256];
    std::snprintf(b, sizeof b, " %3d%%  %d/%d runs  %d running%s  game %.1f h of %.1f h  %s", int(f * 100),
                  p.runsDone, p.runsTotal, p.runsRunning,
                  p.runsFailed ? ("  " + std::to_string(p.runsFailed) + " FAILED").c_str() : "",
                  p.gameSecondsDone / 3600, p.gameSecondsTotal / 3600, duration(p.wallSeconds).c_str());
    std::string line = bar + b;
    // Assumes the average pace so far holds: 80 s spent at f = 0.25 leaves 80 * 0.75 / 0.25 = 240
    // s, shown as "4m00s left".
    if (f > 0.01 && f < 1) line += ", " + duration(p.wallSeconds * (1 - f) / f) + " left";
    return line;
}

std::vector<LabRun> runLab(const LabOptions& o, const std::function<void(const LabProgress&)>& progress) {
    const fs::path work = o.workDir, runsDir = work / "runs";
    fs::create_directories(runsDir);
    fs::path scratch = o.scratchDir;
    // The process id keeps labs running side by side out of each other's default folder; a folder
    // given in the options is used as it is.
    if (scratch.empty()) {
        std::error_code ec;
        scratch = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : work;
        scratch /= "orvane-lab-" + std::to_string(::getpid());
    }
    fs::create_directories(scratch);

    std::vector<LabRun> runs;
    LabProgress p;
    for (double h : o.hours)
        for (const auto& profile : o.profiles)
            for (uint64_t seed : o.seeds) {
                LabRun r;
                r.profile = profile;
                r.seed = seed;
                r.hours = h;
                r.name = profile + "-s" + std::to_string(seed) + "-" + hoursText(h) + "h";
                // The same game asked for twice (a replay check) gets files and a save folder of its own.
                int again = 1;
                for (const LabRun& other : runs)
                    if (other.profile == profile && other.seed == seed && other.hours == h) ++again;
                if (again > 1) r.name += "-" + std::to_string(again);
                r.csv = (runsDir / (r.name + ".csv")).string();
                r.report = (runsDir / (r.name + ".json")).string();
                r.log = (runsDir / (r.name + ".log")).string();
                runs.push_back(r);
                p.gameSecondsTotal += h * 3600;
            }
    p.runsTotal = static_cast<int>(runs.size());

    const auto start = std::chrono::steady_clock::now();
    auto wall = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<Running> running;
    const std::vector<size_t> order = launchOrder(runs);
    size_t next = 0;
    double finishedSeconds = 0;
    // Set a second back so that the first pass already reports.
    auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const int jobs = o.jobs > 0 ? o.jobs : defaultJobs(runs.size());
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            LabRun& run = runs[order[next]];
            Running r;
            r.index = order[next++];
            // A data folder per run, not per name: the same seed asked twice runs as two games at once,
            // and a game holds its data folder for itself.
            r.data = scratch / (run.name + "-" + std::to_string(r.index));
            // A folder left under the same name would hand the game old saves.
            fs::remove_all(r.data);
            fs::create_directories(r.data);
            r.started = std::chrono::steady_clock::now();
            std::string error;
            if (!launch(o, run, r.data, r, error)) {
                run.error = error;
                ++p.runsDone, ++p.runsFailed;
                // A game that could not start counts with its full length, or the bar would never
                // reach the end. It takes no slot, so the next one is tried at once.
                finishedSeconds += run.hours * 3600;
                continue;
            }
            running.push_back(std::move(r));
        }
        std::vector<pollfd> fds;
        for (auto& r : running)
            fds.push_back({r.out, POLLIN, 0});
        // Wakes after 500 ms even when no game has written, so the time shown keeps moving. fds
        // follows the order of running: index i means the same game in both.
        if (!fds.empty()) ::poll(fds.data(), fds.size(), 500);
        for (size_t i = 0; i < running.size();) {
            Running& r = running[i];
            // A pipe without an event is not read, as that read would block. POLLHUP alone also
            // leads to a read, which takes any remaining output before end of file.
            const bool open = !(fds[i].revents & (POLLIN | POLLHUP)) || readProgress(r, runs[r.index]);
            if (open) {
                ++i;
                continue;
            }
            // The game closed its stdout: it has ended.
            ::close(r.out);
            int status = 0;
            rusage usage{};
            // wait4 reaps the child and gives the resource usage of that one process; it is
            // repeated when a signal interrupts it.
            while (::wait4(r.pid, &status, 0, &usage) < 0 && errno == EINTR) {
            }
            LabRun& run = runs[r.index];
            run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
            run.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - r.started).count();
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(run.csv);
            if (!run.ok) {
                run.error = (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                 : "exit status " + std::to_string(WEXITSTATUS(status))) +
                            "; log: " + lastLines(run.log, 3);
                ++p.runsFailed;
            }
            std::error_code ec;
            fs::remove_all(r.data, ec);
            ++p.runsDone;
            finishedSeconds += run.hours * 3600;
            // Both lists lose the same entry to stay paired, and i does not advance because the
            // next game has moved into its place.
            fds.erase(fds.begin() + static_cast<long>(i));
            running.erase(running.begin() + static_cast<long>(i));
        }
        p.runsRunning = static_cast<int>(running.size());
        // Finished games count with their full length, live ones with their last report. A game
        // leaves running in the same step that adds it to finishedSeconds, so none counts twice.
        p.gameSecondsDone = finishedSeconds;
        for (auto& r : running)
            p.gameSecondsDone += r.done;
        p.wallSeconds = wall();
        if (progress && std::chrono::steady_clock::now() - lastShown >= std::chrono::milliseconds(500)) {
            progress(p);
            lastShown = std::chrono::steady_clock::now();
        }
    }
    std::error_code ec;
    // Removes the folder only when it is empty, so other contents of a given scratch folder stay.
    fs::remove(scratch, ec);
    p.wallSeconds = wall();
    p.runsRunning = 0;
    if (progress) progress(p);
    return runs;
}
