/*
 * Checks two promises of the log file. A symbolic link at its path is refused and the link's
 * target keeps its text. Lines logged by several threads at once stay whole, both in the file and
 * in the LogCapture that collects them in memory.
 */
#include "platform/core/Log.h"
#include "tests/platform/TempFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

TEST(Log, TheFileIsNeverOpenedThroughAPlantedLink) {
    TempFolder dir("log");
    const fs::path victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, dir.path() / "orvane.log");
    LogCapture log;
    EXPECT_FALSE(Log::openFile((dir.path() / "orvane.log").string()));
    Log::info("a line that must not land in the victim");
    Log::closeFile();
    EXPECT_EQ(readAll(victim), "keep me");
    EXPECT_TRUE(log.contains("was not opened (it is a symbolic link)")) << log.text();
}

TEST(Log, LinesFromManyThreadsNeverMix) {
    TempFolder dir("log");
    const fs::path file = dir.path() / "orvane.log";
    ASSERT_TRUE(Log::openFile(file.string()));
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                Log::info("thread " + std::to_string(t) + " line " + std::to_string(i) + " ends here");
        });
    for (auto& th : threads)
        th.join();
    // Closed before it is read back, so the count does not depend on lines still held in a buffer.
    Log::closeFile();
    std::ifstream in(file);
    int lines = 0;
    // A mixed line fails the prefix or the suffix, and two lines run into one lower the count: 4
    // threads × 500 lines must give 2000.
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_TRUE(line.starts_with("[info] thread ") && line.ends_with(" ends here")) << line;
    EXPECT_EQ(lines, 2000);
    EXPECT_EQ(capture.count("ends here"), 2000);
}
