/*
 * Checks the conversion of a DateTime to whole Unix seconds, and that changing it to local time
 * keeps the moment.
 */
#include "game/DateTimeExtension.h"
#include <ctime>
#include <gtest/gtest.h>

TEST(DateTimeExtension, TimestampIsWholeSecondsSince1970TruncatedTowardZero) {
    struct Case {
        double seconds;
        int64_t timestamp;
    };
    // The negative rows tell truncation from rounding down: -1.5 gives -1, where a floor would
    // give -2.
    for (auto [seconds, timestamp] : {Case{0, 0},
                                      {1.999999, 1},
                                      {1700000000.75, 1700000000},
                                      {-1.5, -1},
                                      {-0.25, 0},
                                      {253402300799.5, 253402300799}})
        EXPECT_EQ(DateTimeExtension::Timestamp(DateTime::FromUnixSeconds(seconds)), timestamp) << seconds;
}

TEST(DateTimeExtension, LocalTimeIsTheSameMoment) {
    const DateTime utc = DateTime::FromUnixSeconds(1700000000.5);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.kind, DateTime::Kind::Local);
    EXPECT_EQ(DateTimeExtension::Timestamp(local), DateTimeExtension::Timestamp(utc));
    EXPECT_EQ(local.ToUniversalTime(), utc);
    // The two clocks are read one after the other, so a difference of up to 2 s is allowed.
    const int64_t now = DateTimeExtension::Timestamp(DateTime::Now());
    EXPECT_LE(std::llabs(now - static_cast<int64_t>(std::time(nullptr))), 2);
}
