// Two real game processes on one data folder: the second must say so in one line and leave the folder as
// it found it, while the first plays on and loses nothing.
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/KeyValueFile.h"
#include "tests/platform/TempFolder.h"
#include "tests/save/SaveFiles.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code = -1;
    std::string output;
};

// Runs the game to its end; its exit code and what it printed.
GameRun runGame(const std::string& args) {
    const std::string cmd = "env -u ORVANE_QUIET " + std::string(ORVANE_BINARY) + " " + args + " 2>&1";
    GameRun r;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        r.output += buf;
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int linesWith(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

} // namespace

TEST(TwoGames, TheSecondGameOnAFolderSaysSoAndChangesNothing) {
    TempFolder dir("two-games");
    const fs::path data = dir.path() / "data";
    // A folder with a played game in it.
    ASSERT_EQ(runGame("--headless --seconds 120 --auto --data-dir " + data.string()).code, 0);
    DataFolderLock held(data.string()); // as a running game holds it
    ASSERT_TRUE(held.held());
    const savefiles::Files before = savefiles::take(data);
    const std::string logBefore = savefiles::read(data / "orvane.log");
    ASSERT_TRUE(before.count("0000.kvf"));
    for (const char* mode : {"--headless --seconds 30 --auto", "--headless --seconds 30 --save-every 0"}) {
        GameRun second = runGame(std::string(mode) + " --data-dir " + data.string());
        EXPECT_EQ(second.code, 4) << second.output;
        EXPECT_EQ(linesWith(second.output, "\n"), 1) << second.output;
        EXPECT_NE(second.output.find("the game is already running with this data folder"), std::string::npos)
            << second.output;
        EXPECT_NE(second.output.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos)
            << second.output;
    }
    EXPECT_EQ(savefiles::take(data), before);
    EXPECT_EQ(savefiles::read(data / "orvane.log"), logBefore);
}

TEST(TwoGames, AGameRunningWhileOthersTryToStartLosesNoFile) {
    TempFolder dir("two-games");
    const fs::path data = dir.path() / "data";
    const char* env = std::getenv("ORVANE_TWO_GAMES_SECONDS");
    const std::string seconds = env && *env ? env : "400";
    // The first game writes every frame; the others keep trying to start beside it.
    std::vector<std::string> args = {ORVANE_BINARY, "--headless", "--seconds",  seconds,
                                     "--auto",      "--tap-rate", "6",          "--save-every",
                                     "0",           "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = -1;
    ASSERT_EQ(posix_spawn(&first, args[0].c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // The log is opened once the lock is held.
    for (int i = 0; i < 500 && !fs::exists(data / "orvane.log"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    int refused = 0, tries = 0;
    int status = 0;
    while (::waitpid(first, &status, WNOHANG) == 0) {
        GameRun second = runGame("--headless --seconds 60 --auto --save-every 0 --data-dir " + data.string());
        if (::waitpid(first, &status, WNOHANG) != 0)
            break; // the first ended meanwhile: the try proves nothing
        ++tries;
        if (second.code == 4) ++refused;
        EXPECT_EQ(second.code, 4) << second.output;
    }
    if (tries == 0) ::waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(tries, 0);
    EXPECT_EQ(refused, tries);
    std::printf("%d starts beside a game of %s seconds, %d refused\n", tries, seconds.c_str(), refused);

    // Every save file reads back whole; nothing was set aside and no temporary is left.
    for (const char* f : {"0000.kvf", "0001.kvf", "0002.kvf"}) {
        auto d = KeyValueFile::decode(savefiles::read(data / f));
        EXPECT_TRUE(d.file.has_value()) << f << ": " << d.error;
    }
    for (const auto& e : fs::directory_iterator(data)) {
        const std::string n = e.path().filename().string();
        EXPECT_EQ(n.find(".corrupt-"), std::string::npos) << n;
        EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    }
    const std::string log = savefiles::read(data / "orvane.log");
    for (const char* bad : {"could not be read", "could not be used", "was not written", "was missing"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    // And the next start takes the save as it is.
    GameRun again = runGame("--headless --seconds 1 --data-dir " + data.string());
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.output.find("could not be"), std::string::npos) << again.output;
}
