#include "platform/ads/AdLoader.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

// A load answers on its worker, at the first update whose clock has reached its time, however slow the
// worker was: the frame it answers in depends on the clock alone.
TEST(AdLoader, ALoadAnswersOnItsWorkerAtTheUpdateThatReachesItsTime) {
    AdLoader loader;
    std::atomic<int> answers{0};
    std::thread::id answeredOn;
    loader.start(
        1.0,
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a slow read
            return true;
        },
        [&](bool ok) {
            answeredOn = std::this_thread::get_id();
            answers += ok ? 1 : 100;
        });
    loader.update(0.5);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(loader.busy());
    loader.update(1.0);
    EXPECT_EQ(answers, 1) << "answered before update returned";
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_FALSE(loader.busy());
}

TEST(AdLoader, ACancelledLoadNeverAnswers) {
    std::atomic<int> answers{0};
    {
        AdLoader loader;
        loader.start(
            1.0, [] { return false; }, [&](bool) { ++answers; });
        loader.start(
            2.0, [] { return false; }, [&](bool) { ++answers; });
        loader.update(1.5);
        EXPECT_EQ(answers, 1);
    } // the second is cancelled with the loader
    EXPECT_EQ(answers, 1);
}
