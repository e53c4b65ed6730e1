#include "tools/crashtrials/CrashTrials.h"
#include "tests/platform/TempFolder.h"
#include <gtest/gtest.h>

TEST(CrashTrials, AKilledGameAlwaysComesBackWithItsLastCompletedSave) {
    TempFolder dir("crash");
    CrashTrialOptions o;
    o.game = ORVANE_BINARY;
    o.workDir = dir.str();
    o.trials = 60;
    o.seed = 7;
    const CrashTrialResult r = runCrashTrials(o);
    EXPECT_EQ(r.trials, 60);
    for (const auto& f : r.failures)
        ADD_FAILURE() << f;
    // The kills must land while the game is saving, or the trials prove nothing.
    EXPECT_GT(r.writesSeen, 500);
    EXPECT_GT(r.killedDuringWrite, 0);
}
