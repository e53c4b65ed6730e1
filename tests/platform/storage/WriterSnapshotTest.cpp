#include "platform/storage/WriterSnapshot.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(WriterSnapshot, TheWriterGetsTheNewestValueAndKeepsItWhileTheNextOnesAreFilled) {
    WriterSnapshot<std::vector<int>> s;
    s.next() = {1};
    s.publish();
    s.next() = {2, 2};
    s.publish(); // the first was never taken: only the newest counts
    const std::vector<int>& taken = s.take();
    EXPECT_EQ(taken, (std::vector<int>{2, 2}));
    for (int v = 3; v <= 5; ++v) {
        s.next().assign(size_t(v), v);
        s.publish();
        EXPECT_EQ(taken, (std::vector<int>{2, 2})) << "handed over " << v;
    }
    EXPECT_EQ(s.take(), (std::vector<int>(5, 5)));
    EXPECT_EQ(s.take(), (std::vector<int>(5, 5))); // nothing newer: the same again
}

// A writer on its own thread never sees a value the main thread is still filling, nor an older one
// after a newer.
TEST(WriterSnapshot, AWriterThreadSeesOnlyWholeValuesInTheOrderHandedOver) {
    WriterSnapshot<std::vector<int>> s;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, backwards{0};
    std::thread writer([&] {
        int last = 0;
        while (!done.load()) {
            const std::vector<int>& v = s.take();
            if (v.empty()) continue;
            for (int x : v)
                if (x != v.front()) ++torn;
            if (v.front() < last) ++backwards;
            last = v.front();
        }
    });
    for (int round = 1; round <= 20000; ++round) {
        std::vector<int>& v = s.next();
        v.assign(size_t(8 + round % 5), 0);
        for (int& x : v)
            x = round;
        s.publish();
    }
    done = true;
    writer.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
}
