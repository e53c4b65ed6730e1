/*
 * Checks random draws and the rounding helpers of Mathf. Range limits are tried with a fixed seed
 * and, at the very ends, with a source that returns one constant. Exact results come from a
 * scripted source that takes the place of the shared one for a few draws.
 */
#include "platform/core/Random.h"
#include "platform/core/Math.h"
#include <cmath>
#include <gtest/gtest.h>
#include <set>

TEST(Random, RangesFollowTheGamesRules) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3); // the upper end of an integer range is never drawn
        seen.insert(v);
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range gives its first argument, as the empty one above does.
    EXPECT_EQ(Random::Range(5, 2), 5);
    // Both ends of a float range can come out.
    struct Edge : RandomSource {
        uint32_t v;
        uint32_t nextU32() override { return v; }
    } lo, hi;
    lo.v = 0;
    hi.v = 0xffffffffu;
    EXPECT_EQ(lo.range(0.0f, 100.0f), 0.0f);
    EXPECT_EQ(hi.range(0.0f, 100.0f), 100.0f);
}

TEST(Random, SameSeedSameDrawsAndScriptedDrawsAreExact) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.nextU32();
        ASSERT_EQ(x, b.nextU32());
        // |= does not short-circuit, so c draws in step with a and b; one differing value in 100
        // is enough.
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);

    auto scripted = std::make_unique<ScriptedRandom>(1);
    scripted->pushFloat(100.0f);
    scripted->pushInt(2);
    auto old = Random::setSource(std::move(scripted));
    EXPECT_EQ(Random::Range(0.0f, 100.0f), 100.0f);
    EXPECT_EQ(Random::Range(0, 3), 2);
    // Random::Range draws from whatever source is set, so the old one goes back for later draws.
    Random::setSource(std::move(old));
}

TEST(Random, RoundingHalvesToEven) {
    struct Case {
        double v, r;
    };
    for (auto [v, r] : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, -0}, {-1.5, -2}, {2.4999, 2}, {3.5, 4}})
        EXPECT_EQ(Mathf::RoundHalfEven(v), r) << v;
}

TEST(Random, CeilingGoesUpToTheNextWholeNumber) {
    struct Case {
        double v;
        int r;
    };
    for (auto [v, r] :
         {Case{2, 2}, {-3, -3}, {0, 0}, {2.000001, 3}, {2.5, 3}, {-0.5, 0}, {-1.5, -1}, {-2.999, -2}}) {
        EXPECT_EQ(Mathf::CeilToInt(v), r) << v;
        EXPECT_EQ(Mathf::CeilToInt(static_cast<float>(v)), r) << v << " (float)";
    }
    // One step above 1 (about 1.0000001 as a float) must still go up to 2: a tolerance in the
    // rounding would fail here.
    EXPECT_EQ(Mathf::CeilToInt(std::nextafter(1.0f, 2.0f)), 2);
    EXPECT_EQ(Mathf::CeilToInt(std::nextafter(1.0, 2.0)), 2);
}
