/*
 * Checks which needs are reported as missing and when the report is written. The search itself is
 * a plain function returning text; StartupCheck runs it on a worker and leaves the log line to the
 * main loop, so the tests call wait() and then drain() to see it.
 */
#include "services/StartupCheck.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "tests/platform/TempFolder.h"
#include <filesystem>
#include <gtest/gtest.h>

TEST(StartupCheck, NamesWhatIsMissingInOneLineOnTheMainLoop) {
    TempFolder tmp;
    const std::string good = tmp.path().string();
    // Sound counts only when the third value asks for it: false, false passes here, while true,
    // false below reports a missing device.
    EXPECT_EQ(StartupCheck::findShortfalls({ORVANE_TEST_ASSETS, good, false, false}), "");
    EXPECT_EQ(StartupCheck::findShortfalls({ORVANE_TEST_ASSETS, good, true, true}), "");

    const std::string nowhere = (tmp.path() / "no" / "such").string();
    const std::string all = StartupCheck::findShortfalls({nowhere, nowhere, true, false});
    EXPECT_NE(all.find("content pack in " + nowhere), std::string::npos) << all;
    EXPECT_NE(all.find("data folder " + nowhere + " is not writable"), std::string::npos) << all;
    EXPECT_NE(all.find("no sound device"), std::string::npos) << all;

    MainThread::drain(); // nothing of earlier tests
    LogCapture log;
    {
        StartupCheck check;
        check.start({nowhere, good, false, false});
        check.wait();
        EXPECT_EQ(log.count("start-up check"), 0) << "not written on the worker";
        MainThread::drain();
        EXPECT_EQ(log.count("start-up check: not everything the game needs could be found"), 1) << log.text();
        // This result is still queued when the scope ends and the check is destroyed, so the drain
        // that follows meets a check that no longer exists.
        check.start({nowhere, good, false, false});
        check.wait();
    }
    MainThread::drain();
    EXPECT_EQ(log.count("start-up check"), 1) << "a check that is gone writes nothing";
}
