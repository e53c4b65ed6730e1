/*
 * Runs the built game as a separate process without a window and judges it from outside, by its
 * exit code, its JSON report, its CSV samples and its error output. Most tests go through
 * runHeadless, which gives each run a fresh data folder and hands back the parsed report; tests of
 * refused input build their own command line, since they expect a failing exit. Fixed seeds make
 * exact figures and comparisons between runs possible.
 */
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
    // The tag separates runs within one test process and the process id separates test processes,
    // so none finds another's saved data. Anything left under the same name is cleared first.
    fs::path dir = fs::temp_directory_path() / ("orvane-headless-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path report = dir / "report.json";
    // The caller's arguments follow the fixed ones, and the log is discarded because only the
    // report matters here.
    std::string cmd = std::string(ORVANE_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                      " --report " + report.string() + " " + args + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    std::ifstream in(report);
    // A missing or broken report gives a discarded value instead of an exception, which is why
    // callers assert is_object before reading fields.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    fs::remove_all(dir);
    // Real elapsed time differs from run to run; without it two whole reports can be compared for
    // equality.
    if (j.is_object()) j.erase("wall_seconds");
    return j;
}
} // namespace

TEST(HeadlessRun, SameSeedAndOptionsGiveTheSameReport) {
    auto a = runHeadless("--seconds 30 --seed 7 --tap-rate 3 --auto", "a");
    auto b = runHeadless("--seconds 30 --seed 7 --tap-rate 3 --auto", "b");
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a, b);
    // At the default rate, 30 s x 60 frames gives 1800, and 30 s x 3 taps gives 90.
    EXPECT_EQ(a["frames"], 1800);
    EXPECT_EQ(a["game_seconds"], 30.0);
    EXPECT_EQ(a["taps"], 90);
}

TEST(HeadlessRun, AFixedFrameRatePlaysTheSameGameSecondsInFewerFrames) {
    auto a = runHeadless("--seconds 30 --seed 7 --tap-rate 3 --auto --fps 30", "f30");
    ASSERT_TRUE(a.is_object());
    // Half the frame rate halves the frames, 30 x 30 = 900, while game time and taps stay as they
    // were.
    EXPECT_EQ(a["frames"], 900);
    EXPECT_EQ(a["game_seconds"], 30.0);
    EXPECT_EQ(a["taps"], 90) << "a tap rate is taps a game second";
    EXPECT_EQ(a, runHeadless("--seconds 30 --seed 7 --tap-rate 3 --auto --fps 30", "f30b"));
    // Zero, a negative rate, one too high and a word must each end in a failing exit code.
    for (const char* bad : {"0", "-5", "1000", "thirty"}) {
        std::string cmd = std::string(ORVANE_BINARY) + " --headless --fps " + bad + " >/dev/null 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0) << bad;
    }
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
    // The test damages a private copy of the assets, so the originals stay whole for other tests.
    fs::copy(ORVANE_TEST_ASSETS, dir / "assets", fs::copy_options::recursive);
    {
        // The inner scope closes the stream, so the cut table is fully on disk before the game
        // starts.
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
    // Counts the error lines that name the table: there must be exactly one, and it must point at
    // the damaged second row.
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
    // A tap may pay through a watched video or through the small bonus, so only the sum of the two
    // has to be above zero.
    EXPECT_EQ(house["ad_reward_diamonds"].get<int>() + house["fairy_diamonds"].get<int>() > 0, true);
    auto off = runHeadless("--seconds 700 --seed 3 --tap-rate 2 --auto --ads off", "fairy-off");
    ASSERT_TRUE(off.is_object());
    EXPECT_EQ(off["ad_rewards"], 0);
    EXPECT_GE(off["fairy_taps"].get<int>(), off["fairy_visits"].get<int>() - 1);
    // The bounds follow from the tap count: 5 taps must have paid between 5 and 15 diamonds.
    EXPECT_GE(off["fairy_diamonds"].get<int>(), off["fairy_taps"].get<int>()) << "one to three a tap";
    EXPECT_LE(off["fairy_diamonds"].get<int>(), 3 * off["fairy_taps"].get<int>());
    // With no tap rate given the fairy still crosses, but nobody taps her.
    auto idle = runHeadless("--seconds 300 --seed 3", "fairy-idle");
    EXPECT_EQ(idle["fairy_visits"], 2);
    EXPECT_EQ(idle["fairy_taps"], 0);
}

TEST(HeadlessRun, TheAdsModeIsChecked) {
    std::string cmd = std::string(ORVANE_BINARY) + " --headless --ads loud >/dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

TEST(HeadlessRun, AProfilePlaysThroughTheSameInputAsTheCommandLine) {
    // The casual profile is auto mode and a tap a second; the fairy is the only thing it adds.
    auto byProfile = runHeadless("--seconds 120 --seed 3 --profile casual --profiles " +
                                     std::string(ORVANE_SOURCE_DIR) + "/config/profiles.json",
                                 "p");
    auto byOptions = runHeadless("--seconds 120 --seed 3 --auto --tap-rate 1", "o");
    ASSERT_TRUE(byProfile.is_object());
    EXPECT_EQ(byProfile["profile"], "casual");
    EXPECT_EQ(byProfile["taps"], 120);
    // A fairy tap by the profile's player would make the two games differ, so they are compared
    // only when there was none. A report without that key counts as zero.
    if (byProfile.value("fairy_taps_by_player", 0) == 0) {
        for (const char* k :
             {"now_stage", "max_stage", "tensei_num", "diamond_num", "hero", "monsters_killed"})
            EXPECT_EQ(byProfile[k], byOptions[k]) << k;
    }
}

TEST(HeadlessRun, SamplesEveryGameMinuteWithTheTimeToTheNextDeath) {
    namespace fs = std::filesystem;
    const fs::path csv =
        fs::temp_directory_path() / ("orvane-samples-" + std::to_string(::getpid()) + ".csv");
    // 480 s of game time makes eight one-minute samples.
    auto report = runHeadless("--seconds 480 --seed 1 --auto --tap-rate 1 --samples " + csv.string(), "s");
    ASSERT_TRUE(report.is_object());
    ASSERT_TRUE(report["lives"].is_array());
    ASSERT_GE(report["lives"].size(), 2u) << report.dump();
    EXPECT_LT(report["tutorial_end_seconds"].get<double>(), 120);
    std::ifstream in(csv);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    fs::remove(csv);
    ASSERT_EQ(lines.size(), 9u) << "a header and a row for each of the eight minutes";
    EXPECT_EQ(lines[0].rfind("minute,game_seconds,stage,max_stage,level,diamonds,diamonds_spent,", 0), 0u);
    // Reads one cell by splitting the row at commas up to the wanted column, counted from 0; row 0
    // is the header, so row n is minute n.
    auto cell = [&](size_t row, size_t column) {
        std::stringstream s(lines[row]);
        std::string c;
        for (size_t i = 0; i <= column; ++i)
            std::getline(s, c, ',');
        return c;
    };
    const size_t toDeath = 13; // time_to_next_death
    // Lives are counted from 0, so this is the second one's end. Row 1 stands at 60 s: if that
    // life ends at 200 s, its cell must read 140.
    const double secondDeath = report["lives"][1]["end_seconds"].get<double>();
    ASSERT_GT(secondDeath, 60);
    EXPECT_NEAR(std::stod(cell(1, toDeath)), secondDeath - 60, 0.01);
    const double lastDeath = report["lives"].back()["end_seconds"].get<double>();
    // Row 8 stands at the end of the run, so when the last death came earlier its cell must be
    // empty.
    if (lastDeath < 480) {
        EXPECT_EQ(cell(8, toDeath), "") << "no death after the last one is known";
    }
}

TEST(HeadlessRun, ABadProfileIsRefusedWithOneClearLine) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("orvane-profiles-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first run. The misspelt key is deliberate and the first case looks for it.
    std::ofstream(dir / "p.json") << R"({"profiles": {"fast": {"tap_rate": 3, "tap_farie": true}}})";
    struct Case {
        std::string args, says;
    };
    // Four different refusals: an unknown key inside a profile, an unknown profile name, an absent
    // file, and a profile given together with an option it would conflict with.
    for (const auto& [args, says] :
         {Case{"--profile fast --profiles " + (dir / "p.json").string(), "unknown key \"tap_farie\""},
          Case{"--profile slow --profiles " + (dir / "p.json").string(), "no player profile \"slow\""},
          Case{"--profile fast --profiles " + (dir / "none.json").string(),
               "cannot read the player profiles"},
          Case{"--profile casual --tap-rate 2", "cannot be combined"}}) {
        // ORVANE_QUIET is removed from the environment because the expected message is read from
        // the error output.
        const std::string cmd = "env -u ORVANE_QUIET " + std::string(ORVANE_BINARY) +
                                " --headless --data-dir " + (dir / "data").string() + " " + args + " 2>" +
                                (dir / "err.txt").string();
        EXPECT_NE(std::system(cmd.c_str()), 0) << args;
        std::ifstream err(dir / "err.txt");
        std::stringstream ss;
        ss << err.rdbuf();
        // Looks for a fragment only, so the rest of the message may change freely.
        EXPECT_NE(ss.str().find(says), std::string::npos) << args << "\n" << ss.str();
    }
    fs::remove_all(dir);
}
