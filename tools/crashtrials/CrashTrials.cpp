/*
 * Starts the game again and again, kills it with SIGKILL and checks what its save files hold
 * afterwards. The game notes the begin and end of its writes, with a CRC, in a journal named
 * through the environment. runCrashTrials replays that journal to work out which contents a file
 * may have, and compares them with the CRCs on disk. It then starts the game once more for a
 * moment, to see that the save loads. Trials share one data folder, so a save lives through many
 * kills until a fresh start clears it.
 */
#include "tools/crashtrials/CrashTrials.h"
#include "platform/core/Random.h"
#include "platform/storage/KeyValueFile.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"0000.kvf", "0001.kvf", "0002.kvf", "0003.kvf", "0004.kvf"};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The CRC of each save file on disk; none for a missing one.
std::map<std::string, std::optional<uint32_t>> diskState(const fs::path& dir) {
    std::map<std::string, std::optional<uint32_t>> s;
    for (const char* f : kFiles) {
        std::error_code ec;
        if (fs::exists(dir / f, ec))
            s[f] = KeyValueFile::crc32(readAll(dir / f));
        else
            s[f] = std::nullopt;
    }
    return s;
}

// Starts the game with the journal switched on; stdout and stderr go to /dev/null.
pid_t launch(const std::vector<std::string>& args, const std::string& journal) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        // Drops an inherited journal setting, so the one added below is the only one the game
        // sees.
        if (!v.starts_with("ORVANE_SAVE_JOURNAL=") && !v.starts_with("ORVANE_TIME_URL=")) env.emplace_back(v);
    }
    env.push_back("ORVANE_SAVE_JOURNAL=" + journal);
    env.push_back("ORVANE_QUIET=1");
    // These arrays point into args and env, so env must have its last entry by now: growing it
    // later could move the strings.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    // waitpid can be interrupted by a signal; only then is it tried again. The raw status is
    // returned, for the W... macros to take apart.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

struct JournalEntry {
    bool done;
    std::string file;
    uint32_t crc;
};

// Expects lines such as "begin 0000.kvf 1a2b3c4d", with the CRC as eight hex digits. Other lines
// are skipped and reported through error, which keeps the last of them.
std::vector<JournalEntry> readJournal(const fs::path& p, std::string& error) {
    std::vector<JournalEntry> v;
    std::istringstream in(readAll(p));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string what, file, crc;
        l >> what >> file >> crc;
        if ((what != "begin" && what != "done") || file.empty() || crc.size() != 8) {
            error = "a journal line that makes no sense: \"" + line + "\"";
            continue;
        }
        v.push_back({what == "done", file, static_cast<uint32_t>(std::stoul(crc, nullptr, 16))});
    }
    return v;
}

std::string hex(std::optional<uint32_t> crc) {
    if (!crc) return "missing";
    char b[16];
    std::snprintf(b, sizeof b, "%08x", *crc);
    return b;
}

} // namespace

CrashTrialResult runCrashTrials(const CrashTrialOptions& o,
                                const std::function<void(const std::string&)>& progress) {
    CrashTrialResult result;
    const fs::path work = o.workDir, data = work / "data";
    fs::create_directories(data);
    // One generator serves all trials, so the same seed and options give the same series of kill
    // delays.
    SeededRandom rng(o.seed);
    auto fail = [&](int trial, const std::string& what) {
        result.failures.push_back("trial " + std::to_string(trial) + ": " + what);
    };

    for (int t = 0; t < o.trials; ++t) {
        ++result.trials;
        // Now and then a new player: first writes and long-kept saves both meet the kills.
        if (o.freshEvery > 0 && t > 0 && t % o.freshEvery == 0) {
            fs::remove_all(data);
            fs::create_directories(data);
        }
        // Must be read before the launch: it is what files that see no write in this trial still
        // have to hold.
        const auto before = diskState(data);
        const fs::path journal = work / "journal.txt";
        // A journal left from the last trial would end the wait for the first write at once, and
        // its entries would be counted again.
        fs::remove(journal);

        // A busy game: auto mode and taps make a write nearly every frame.
        const std::string seed = std::to_string(o.seed * 1000 + static_cast<uint64_t>(t) + 1);
        pid_t pid = launch({o.game, "--headless", "--seconds", "100000", "--auto", "--tap-rate", "6",
                            "--save-every", "0", "--seed", seed, "--data-dir", data.string()},
                           journal.string());
        if (pid < 0) {
            fail(t, "cannot start " + o.game + ": " + std::strerror(errno));
            break;
        }
        // The width passed on is at least 1, even where maxKillMs is below minKillMs.
        const int killAt = o.minKillMs + rng.range(0, std::max(1, o.maxKillMs - o.minKillMs + 1));
        // One trial in five counts from the launch, so kills land during start-up too; the others count
        // from the game's first write, so a slow build (sanitizers) still meets its kills while saving.
        const bool fromStart = t % 5 == 0;
        if (!fromStart) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            std::error_code ec;
            // Polls every millisecond until the journal has content. After ten seconds the trial
            // goes on and kills the game anyway.
            while (std::chrono::steady_clock::now() < limit &&
                   !(fs::exists(journal, ec) && fs::file_size(journal, ec) > 0))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAt));
        ::kill(pid, SIGKILL);
        // Waits until the process is gone, so nothing writes to the files any more while they are
        // compared.
        const int status = waitFor(pid);
        // The game was asked for 100000 seconds, so any end other than the kill is a failure.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            fail(t, "the game ended by itself before the kill (status " + std::to_string(status) + ")");

        // Each file holds the last completed write, or the one under way when the kill came.
        std::string journalError;
        const auto entries = readJournal(journal, journalError);
        if (!journalError.empty()) fail(t, journalError);
        // Starts from the state before the launch, so a file without a completed write in the
        // journal has to be unchanged.
        std::map<std::string, std::optional<uint32_t>> lastDone = before;
        std::map<std::string, std::optional<uint32_t>> underWay;
        // After "begin x, done x, begin y" for one file, lastDone holds x and underWay holds y. A
        // done line clears the entry, so what remains in underWay are the writes the kill cut off.
        for (const auto& e : entries) {
            if (e.done) {
                lastDone[e.file] = e.crc;
                underWay.erase(e.file);
                ++result.writesSeen;
            } else {
                underWay[e.file] = e.crc;
            }
        }
        if (!underWay.empty()) ++result.killedDuringWrite;
        const auto after = diskState(data);
        for (const char* f : kFiles) {
            const auto& now = after.at(f);
            // With a write under way both CRCs are fine, since the kill may fall before or after
            // the file itself changed. Anything else, such as half a file, matches neither.
            const bool ok = now == lastDone.at(f) || (underWay.count(f) && now == underWay.at(f));
            if (!ok)
                fail(t, std::string(f) + " holds " + hex(now) + ", but the last completed write was " +
                            hex(lastDone.at(f)) +
                            (underWay.count(f) ? " and the one under way " + hex(underWay.at(f)) : ""));
        }
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                fail(t, "a save file was found unreadable: " + e.path().filename().string());

        // The save loads: a short run reads it back without complaint and shows what it holds.
        const fs::path log = data / "orvane.log";
        // Notes the length before the restart, so that only what the restart adds is searched
        // below. This relies on the game appending to its log.
        const auto logSize = fs::exists(log) ? fs::file_size(log) : 0;
        const fs::path report = work / "report.json";
        // Removed so that a report from an earlier trial can't stand in for one the restarted game
        // did not write.
        fs::remove(report);
        // Uses a journal of its own. Writes made by this run need no check here, because the next
        // trial reads the disk afresh before it starts.
        pid = launch({o.game, "--headless", "--seconds", "0.05", "--seed", seed, "--data-dir", data.string(),
                      "--report", report.string()},
                     (work / "journal-restart.txt").string());
        const int rc = pid < 0 ? -1 : waitFor(pid);
        if (!(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)) {
            fail(t, "the restarted game failed (status " + std::to_string(rc) + ")");
            // Without a clean exit the log and report tell nothing reliable, so the remaining
            // checks are skipped.
            continue;
        }
        const std::string newLog = readAll(log).substr(logSize);
        for (const char* bad :
             {"could not be read", "could not be used", "was missing", "was not written", "SaveManager:"})
            if (newLog.find(bad) != std::string::npos)
                fail(t, "the restart logged \"" + std::string(bad) + "\":\n" + newLog);
        const auto rep = nlohmann::json::parse(readAll(report), nullptr, false);
        auto game = KeyValueFile::decode(readAll(data / "0000.kvf"));
        if (!rep.is_object()) {
            fail(t, "the restarted game wrote no report");
        } else if (game.file && game.file->hasKey("KEY_NOW_STAGE")) {
            // The report is taken a few frames after the load; a stage can only have been cleared since.
            const int saved = game.file->get<int32_t>("KEY_NOW_STAGE");
            // A report without now_stage reads as -1, which fails the comparison for any saved
            // stage from 0 up.
            const int shown = rep.value("now_stage", -1);
            if (shown != saved && shown != saved + 1)
                fail(t, "saved stage " + std::to_string(saved) + " came back as " + std::to_string(shown));
        }
        if (progress)
            progress("trial " + std::to_string(t) + ": killed " + std::to_string(killAt) + " ms after " +
                     (fromStart ? "the start, " : "the first write, ") + std::to_string(entries.size()) +
                     " journal lines" + (underWay.empty() ? "" : ", during a write"));
    }
    return result;
}
