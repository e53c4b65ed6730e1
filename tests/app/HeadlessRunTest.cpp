#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {
// Runs the real game binary headless and returns its report without the wall-clock figure.
nlohmann::json runHeadless(const std::string& args, const std::string& tag) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("orvane-headless-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path report = dir / "report.json";
    std::string cmd = std::string(ORVANE_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                      " --report " + report.string() + " " + args + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    fs::remove_all(dir);
    if (j.is_object()) j.erase("wall_seconds");
    return j;
}
} // namespace

TEST(HeadlessRun, SameSeedAndOptionsGiveTheSameReport) {
    auto a = runHeadless("--seconds 30 --seed 7 --tap-rate 3 --auto", "a");
    auto b = runHeadless("--seconds 30 --seed 7 --tap-rate 3 --auto", "b");
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["frames"], 1800);
    EXPECT_EQ(a["game_seconds"], 30.0);
    EXPECT_EQ(a["taps"], 90);
}

TEST(HeadlessRun, BadArgumentsAreRefused) {
    std::string cmd = std::string(ORVANE_BINARY) + " --headless --seconds banana >/dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

TEST(HeadlessRun, BrokenMasterDataRefusesToStartWithOneLine) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("orvane-broken-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(ORVANE_TEST_ASSETS, dir / "assets", fs::copy_options::recursive);
    {
        std::ofstream cut(dir / "assets" / "text" / "Stage_Master.csv", std::ios::trunc);
        cut << "1;0;0;0;1,2\n2;0;0\n"; // the second row is cut short
    }
    // With the log's stderr on, as a player would run it.
    std::string cmd = "env -u ORVANE_QUIET " + std::string(ORVANE_BINARY) +
                      " --headless --seconds 5 --assets-dir " + (dir / "assets").string() + " --data-dir " +
                      (dir / "data").string() + " 2>" + (dir / "err.txt").string();
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
    std::ifstream err(dir / "err.txt");
    std::stringstream ss;
    ss << err.rdbuf();
    int naming = 0;
    for (std::string line; std::getline(ss, line);)
        if (line.find("Stage_Master") != std::string::npos) {
            ++naming;
            EXPECT_NE(line.find("line 2"), std::string::npos) << line;
        }
    EXPECT_EQ(naming, 1) << ss.str();
    EXPECT_FALSE(fs::exists(dir / "data" / "0000.kvf")); // nothing was started, nothing was saved
    fs::remove_all(dir);
}

// A tapping player taps the fairy once in each crossing (when no window covers her) and watches the videos
// she offers; without ads she always pays her small bonus.
TEST(HeadlessRun, ATappingPlayerTapsTheFairyOnceEachCrossing) {
    auto house = runHeadless("--seconds 700 --seed 3 --tap-rate 2 --auto", "fairy-house");
    ASSERT_TRUE(house.is_object());
    EXPECT_GE(house["fairy_visits"].get<int>(), 3);
    // Once each crossing; the last one may still be under way when the run ends.
    EXPECT_GE(house["fairy_taps"].get<int>(), house["fairy_visits"].get<int>() - 1);
    EXPECT_LE(house["fairy_taps"].get<int>(), house["fairy_visits"].get<int>());
    EXPECT_EQ(house["ad_reward_diamonds"].get<int>() + house["fairy_diamonds"].get<int>() > 0, true);
    auto off = runHeadless("--seconds 700 --seed 3 --tap-rate 2 --auto --ads off", "fairy-off");
    ASSERT_TRUE(off.is_object());
    EXPECT_EQ(off["ad_rewards"], 0);
    EXPECT_GE(off["fairy_taps"].get<int>(), off["fairy_visits"].get<int>() - 1);
    EXPECT_GE(off["fairy_diamonds"].get<int>(), off["fairy_taps"].get<int>()) << "one to three a tap";
    EXPECT_LE(off["fairy_diamonds"].get<int>(), 3 * off["fairy_taps"].get<int>());
    auto idle = runHeadless("--seconds 300 --seed 3", "fairy-idle");
    EXPECT_EQ(idle["fairy_visits"], 2);
    EXPECT_EQ(idle["fairy_taps"], 0);
}

TEST(HeadlessRun, TheAdsModeIsChecked) {
    std::string cmd = std::string(ORVANE_BINARY) + " --headless --ads loud >/dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}
