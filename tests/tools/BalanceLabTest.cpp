/*
 * Tests the balance lab in three layers: reading a run's samples, measuring targets over groups of
 * runs, and launching real games. Runs for the target tests are made by hand from functions of the
 * minute, so each expected verdict can be worked out on paper. The launching tests start the game
 * binary through runLab in a work folder named after the process and read its CSV and report back.
 * Small tests of ordering, core counts and the progress line need no game at all.
 */
#include "tools/balancelab/BalanceLab.h"
#include "tools/balancelab/LabData.h"
#include "tools/balancelab/LabTargets.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A run made by hand: `minutes` rows whose columns follow the given functions of the minute.
RunData fakeRun(
    const std::string& profile, uint64_t seed, int minutes, const std::function<double(int)>& maxStage,
    const std::function<double(int)>& tensei,
    const std::function<double(int)>& diamonds = [](int) { return 0.0; }) {
    RunData d;
    d.profile = profile;
    d.seed = seed;
    d.hours = minutes / 60.0;
    d.columns = {"minute", "max_stage", "tensei_num", "diamonds"};
    // Minutes count from 1 and rows from 0, so row 0 holds minute 1 and the last row holds the
    // final minute.
    for (int m = 1; m <= minutes; ++m)
        d.rows.push_back({double(m), maxStage(m), tensei(m), diamonds(m)});
    // Seeds 1, 2 and 3 end the tutorial at 51, 52 and 53 seconds, so their median is 52.
    d.tutorialEndSeconds = 50 + seed;
    // The life that ends at 45 seconds lies inside the tutorial. The one after it ends at stage
    // 31, 32 or 33 for seeds 1 to 3, and this is the stage the first-life target measures.
    d.lives = {{45, 1}, {400, 30 + int(seed)}};
    return d;
}

TargetSet oneTarget(const std::string& kind, double hours, double a = 0, double b = 0,
                    const std::string& profile = "casual") {
    TargetSet t;
    t.hours = hours;
    // The kind also serves as the target's name, so a failing check prints which rule it was. What
    // a and b mean depends on the kind: a limit, a range, or a window length and a count.
    t.targets.push_back({kind, profile, kind, a, b});
    return t;
}
} // namespace

TEST(LabData, MedianOfTheSeedsIgnoresMissingValues) {
    // An even count gives the mean of the two middle values, here 2 and 3. A NaN is dropped before
    // the middle is sought, so 5 and 1 give 3, and an empty list gives NaN, not a zero that could
    // pass for a measurement.
    EXPECT_EQ(median({3, 1, 2}), 2);
    EXPECT_EQ(median({4, 1, 2, 3}), 2.5);
    EXPECT_EQ(median({5, std::nan(""), 1}), 3);
    EXPECT_TRUE(std::isnan(median({})));
}

TEST(LabData, ReadsARunWithEmptyCellsAndRefusesAGarbledOne) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("orvane-labdata-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The second row ends in a comma with no value after it: an empty cell, which must load as NaN
    // and not fail the file.
    std::ofstream(dir / "a.csv") << "minute,stage,time_to_next_death\n1,4,12.5\n2,7,\n";
    std::ofstream(dir / "a.json")
        << R"({"tutorial_end_seconds": 55.5, "lives": [{"end_seconds": 45, "stage": 1}]})";
    std::ofstream(dir / "b.csv") << "minute,stage\n1,four\n";
    RunData d;
    std::string error;
    ASSERT_TRUE(d.load((dir / "a.csv").string(), (dir / "a.json").string(), error)) << error;
    // The first argument is a row index, so 1 is the row of minute 2.
    EXPECT_EQ(d.at(1, "stage"), 7);
    EXPECT_TRUE(std::isnan(d.at(1, "time_to_next_death")));
    EXPECT_TRUE(std::isnan(d.at(0, "fairy_diamonds"))) << "a column an older game did not write";
    // A row counts from the end of its minute. At 119 seconds minute 2 is not complete and minute
    // 1 still answers with stage 4; at 120 the second row takes over with 7.
    EXPECT_EQ(d.atTime(119, "stage"), 4);
    EXPECT_EQ(d.atTime(120, "stage"), 7);
    EXPECT_EQ(d.tutorialEndSeconds, 55.5);
    ASSERT_EQ(d.lives.size(), 1u);
    EXPECT_FALSE(d.load((dir / "b.csv").string(), (dir / "a.json").string(), error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST(LabTargets, TheHighestStageMustGrowEveryDayAndMoreSlowlyEachDay) {
    struct Case {
        const char* what;
        std::function<double(int)> stage;
        bool met;
    };
    const int week = 7 * 24 * 60;
    // The square root gains about 3795 stages on day 1 and 1572 on day 2, less each day. The
    // straight line gains 1440 daily, which grows but never slows, and the last curve is flat
    // after four days, so day 5 gains nothing.
    for (const Case& c :
         {Case{"square root", [](int m) { return 100 * std::sqrt(double(m)); }, true},
          Case{"a straight line", [](int m) { return double(m); }, false},
          Case{"stops on day 5", [](int m) { return 100 * std::sqrt(double(std::min(m, 4 * 1440))); },
               false}}) {
        // The three seeds follow the same curve, so the median is that curve and the verdict
        // depends on its shape alone.
        std::vector<RunData> runs;
        for (uint64_t s = 1; s <= 3; ++s)
            runs.push_back(fakeRun("casual", s, week, c.stage, [](int) { return 0.0; }));
        const auto r = oneTarget("max_stage_grows_slower_each_day", 168).measure(groupRuns(runs));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].met, c.met) << c.what << ": " << r[0].measured;
    }
}

TEST(LabTargets, AReincarnationInEveryWindowOnTheMedianOfTheSeeds) {
    const int day = 24 * 60;
    // Seeds 1 and 2 reincarnate every hour; seed 3 never after the first hour. The median still has one.
    std::vector<RunData> runs;
    for (uint64_t s = 1; s <= 3; ++s)
        runs.push_back(fakeRun(
            "casual", s, day, [](int m) { return double(m); },
            [s](int m) { return s == 3 ? 1.0 : double(m / 60); }));
    // Windows of 3 hours with at least 1 reincarnation each: 24 hours make eight. In the second
    // window the seeds gain 3, 3 and 0, and the median of 3 passes although seed 3 stands still.
    auto r = oneTarget("tensei_every", 24, 3, 1).measure(groupRuns(runs));
    EXPECT_TRUE(r[0].met) << r[0].measured;
    // Now the lives stop after 12 hours in two seeds: the last four windows fall short.
    for (uint64_t s = 1; s <= 2; ++s)
        runs[s - 1] = fakeRun(
            "casual", s, day, [](int m) { return double(m); },
            [](int m) { return double(std::min(m, 12 * 60) / 60); });
    r = oneTarget("tensei_every", 24, 3, 1).measure(groupRuns(runs));
    EXPECT_FALSE(r[0].met);
    // From hour 12 on no seed gains any more, and the remaining 12 hours hold four windows of 3.
    // The text must give both the count and the first window that failed.
    EXPECT_NE(r[0].measured.find("4 windows short (first 12-15 h)"), std::string::npos) << r[0].measured;
}

TEST(LabTargets, TutorialFirstLifeAndDiamondsAgainstTheirLimits) {
    std::vector<RunData> runs;
    for (uint64_t s = 1; s <= 3; ++s)
        runs.push_back(fakeRun(
            "active", s, 60, [](int m) { return double(m); }, [](int) { return 1.0; },
            [s](int m) { return m == 30 ? 15.0 + s : 5.0; }));
    const auto groups = groupRuns(runs);
    struct Case {
        TargetSet t;
        bool met;
    };
    // Each limit is tried on both sides of the median. The tutorial's 52 seconds pass 120 but not
    // 51, the first life's stage 32 lies in 25 to 60 but not in 40 to 60, and the diamonds peak at
    // 16, 17 and 18, so 17 passes 20 but not 16. The last case asks for a profile that has no
    // runs, which counts as not met.
    for (auto& [t, met] : {Case{oneTarget("tutorial_ends_within", 1, 120, 0, "active"), true},
                           Case{oneTarget("tutorial_ends_within", 1, 51, 0, "active"), false},
                           Case{oneTarget("first_life_stage", 1, 25, 60, "active"), true},
                           Case{oneTarget("first_life_stage", 1, 40, 60, "active"), false},
                           Case{oneTarget("diamonds_held_at_most", 1, 20, 0, "active"), true},
                           Case{oneTarget("diamonds_held_at_most", 1, 16, 0, "active"), false},
                           Case{oneTarget("diamonds_held_at_most", 1, 20, 0, "casual"), false}}) {
        const auto r = t.measure(groups);
        EXPECT_EQ(r[0].met, met) << r[0].name << ": " << r[0].measured;
    }
}

TEST(BalanceLab, RunsEveryProfileAndSeedAsItsOwnGameAndTheSameSeedReplays) {
    const fs::path work = fs::temp_directory_path() / ("orvane-lab-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so old results cannot be
    // taken for new ones.
    fs::remove_all(work);
    LabOptions o;
    o.game = ORVANE_BINARY;
    o.profilesFile = std::string(ORVANE_SOURCE_DIR) + "/config/profiles.json";
    o.profiles = {"idle", "casual"};
    // Two profiles times three seeds make six runs, listed by profile and then by seed. Seed 5
    // appears twice on purpose: runs 0 and 1 are the same idle game, and run 3 is casual with that
    // seed.
    o.seeds = {5, 5, 6};
    o.hours = {0.05}; // three game minutes
    o.jobs = 3;
    o.workDir = work.string();
    o.assetsDir = ORVANE_TEST_ASSETS;
    o.scratchDir = (work / "scratch").string();
    LabProgress last;
    int calls = 0;
    const auto runs = runLab(o, [&](const LabProgress& p) {
        last = p;
        ++calls;
    });
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(last.runsDone, 6);
    EXPECT_EQ(last.runsFailed, 0);
    // Compared with the total to show that the final progress call reports the work as complete,
    // not the state shortly before the end.
    EXPECT_DOUBLE_EQ(last.gameSecondsDone, last.gameSecondsTotal);
    auto text = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (const LabRun& r : runs) {
        ASSERT_TRUE(r.ok) << r.name << ": " << r.error;
        RunData d;
        std::string error;
        ASSERT_TRUE(d.load(r.csv, r.report, error)) << error;
        EXPECT_EQ(d.rows.size(), 3u) << r.name;
        // Three game minutes give three rows, so index 2 is the last one.
        EXPECT_EQ(d.at(2, "minute"), 3);
        EXPECT_FALSE(std::isnan(d.at(2, "max_stage")));
    }
    // Two games with the same profile and seed, run side by side, wrote the same samples.
    EXPECT_EQ(text(runs[0].csv), text(runs[1].csv));
    EXPECT_NE(text(runs[0].csv), text(runs[3].csv)) << "idle and casual play differently";
    EXPECT_FALSE(fs::exists(work / "scratch")) << "the games' save folders are cleared away";
    for (const LabRun& r : runs)
        EXPECT_GT(r.cpuSeconds, 0) << r.name << ": the game's own CPU time, not the lab's";
    fs::remove_all(work);
}

TEST(BalanceLab, GamesStartLongestFirstAndTheCoresAreFilledLongestFirst) {
    std::vector<LabRun> runs(4);
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i].hours = i % 2 ? 24 : 2;
    // The odd entries last 24 hours and go first. Games of equal length keep their order, which
    // makes 1, 3, 0, 2.
    EXPECT_EQ(launchOrder(runs), (std::vector<size_t>{1, 3, 0, 2}));
    struct Case {
        std::vector<double> costs;
        int cores;
        double wall;
    };
    // Each game goes to the core that is free first. Costs 9, 5, 4, 3, 3 on two cores fill up as 9
    // against 5 + 4, then 3 more on each, which ends at 12. One game cannot be split, so 5 on four
    // cores still takes 5.
    for (const Case& c : {Case{{10, 10, 10, 10}, 2, 20}, Case{{3, 9, 4, 5, 3}, 2, 12}, Case{{5}, 4, 5},
                          Case{{1, 2, 3}, 1, 6}, Case{{}, 2, 0}})
        EXPECT_EQ(wallOnCores(c.costs, c.cores), c.wall) << c.costs.size() << " games on " << c.cores;
}

TEST(BalanceLab, GamesAtOnceFollowTheCoresThisMayRunOnNotTheMachines) {
    // Under `taskset -c 0` the lab must not start a game for every core of the machine.
    cpu_set_t before, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    // Picks a core from the mask this process already has, since core 0 may not be in it and
    // pinning to a core outside it would fail.
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(usableCores(), 1);
    EXPECT_EQ(defaultJobs(8), 1);
    // The checks above are EXPECTs, so even after a failure this line is reached and later tests
    // in the process get their cores back.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(usableCores(), CPU_COUNT(&before));
    EXPECT_EQ(defaultJobs(1), 1) << "never more games at once than there are games";
    EXPECT_EQ(defaultJobs(0), 1);
}

TEST(BalanceLab, AGameAtAFixedFrameRateReportsItsCpuTimeEveryGameHour) {
    const fs::path work = fs::temp_directory_path() / ("orvane-lab-cost-" + std::to_string(::getpid()));
    fs::remove_all(work);
    LabOptions o;
    o.game = ORVANE_BINARY;
    o.profilesFile = std::string(ORVANE_SOURCE_DIR) + "/config/profiles.json";
    o.profiles = {"idle"};
    o.seeds = {2};
    o.hours = {1};
    o.fps = 20;
    o.workDir = work.string();
    o.assetsDir = ORVANE_TEST_ASSETS;
    // An empty callback is allowed: the lab must run without anybody listening to its progress.
    const auto runs = runLab(o, {});
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(runs[0].ok) << runs[0].error;
    // One game hour yields one sample, stamped 3600 game seconds.
    ASSERT_EQ(runs[0].cost.size(), 1u);
    EXPECT_EQ(runs[0].cost[0].first, 3600);
    EXPECT_GT(runs[0].cost[0].second, 0);
    // The CPU time at the hour is part of the whole run's, so it cannot be larger; the 0.01 leaves
    // room for small differences between the two figures.
    EXPECT_LE(runs[0].cost[0].second, runs[0].cpuSeconds + 0.01);
    std::ifstream report(runs[0].report);
    std::stringstream text;
    text << report.rdbuf();
    // 20 frames a second for 3600 seconds make 72000.
    EXPECT_NE(text.str().find("\"frames\": 72000"), std::string::npos) << "an hour at 20 frames a second";
    fs::remove_all(work);
}

TEST(BalanceLab, AGameThatCannotStartIsReportedWithItsLog) {
    const fs::path work = fs::temp_directory_path() / ("orvane-lab-bad-" + std::to_string(::getpid()));
    LabOptions o;
    o.game = ORVANE_BINARY;
    o.profilesFile = std::string(ORVANE_SOURCE_DIR) + "/config/profiles.json";
    // A name the profiles file does not have makes the game itself give up. runLab still returns
    // the run, marked as failed, with the game's message in its error.
    o.profiles = {"nobody"};
    o.seeds = {1};
    o.hours = {0.01};
    o.workDir = work.string();
    const auto runs = runLab(o, {});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].ok);
    EXPECT_NE(runs[0].error.find("no player profile \"nobody\""), std::string::npos) << runs[0].error;
    fs::remove_all(work);
}

TEST(BalanceLab, TheProgressLineShowsTheShareDoneAndWhatIsLeft) {
    LabProgress p;
    // 84 of 168 hours is half, which fills 5 of the bar's 10 cells. Half the work took 80 seconds,
    // so another 80 are expected: 1m20s on both sides.
    p.gameSecondsDone = 84 * 3600;
    p.gameSecondsTotal = 168 * 3600;
    p.runsDone = 3;
    p.runsRunning = 2;
    p.runsTotal = 6;
    p.wallSeconds = 80;
    EXPECT_EQ(progressLine(p, 10),
              "[#####-----]  50%  3/6 runs  2 running  game 84.0 h of 168.0 h  1m20s, 1m20s left");
}
