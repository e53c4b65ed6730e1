/*
 * Checks a particle system's life by stepping the engine and reading its particle count and its
 * playing and emitting states. The burst tests share a helper that starts a one-shot effect, while
 * the continuous one sets up its own looping system.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/core/Random.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
ParticleSystem& burst(HeadlessEngine& h, int count, float life) {
    auto& o = h.scene().CreateObject("hit");
    auto& ps = o.AddComponent<ParticleSystem>();
    // With no continuous rate the burst is the sole source, so the particle count is exactly the
    // burst's count.
    ps.rateOverTime = 0;
    ps.bursts = {{0, count}};
    ps.startLifetime = life;
    ps.duration = 0.2f;
    ps.Play();
    return ps;
}
} // namespace

TEST(ParticleSystem, ABurstLivesItsLifetimeThenTheSystemStops) {
    HeadlessEngine h;
    auto& ps = burst(h, 12, 0.5f);
    h.frames(1);
    EXPECT_EQ(ps.particleCount(), 12);
    EXPECT_TRUE(ps.isPlaying());
    h.seconds(0.4f);
    EXPECT_EQ(ps.particleCount(), 12);
    // About 0.6 s have now passed, beyond both the 0.5 s lifetime and the 0.2 s duration.
    h.seconds(0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, AnEffectSetToDisableGivesItselfBackAndReplaysWhenShownAgain) {
    HeadlessEngine h;
    auto& ps = burst(h, 5, 0.3f);
    ps.stopAction = ParticleStopAction::Disable;
    h.seconds(0.5f);
    EXPECT_FALSE(ps.gameObject().activeSelf());
    ps.gameObject().SetActive(true); // what the pool does
    EXPECT_TRUE(ps.isPlaying());
    h.frames(1);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST(ParticleSystem, ContinuousEmissionFollowsTheRateAndStopLetsTheLastOnesDie) {
    HeadlessEngine h;
    auto& ps = h.scene().CreateObject("trail").AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.rateOverTime = 30;
    ps.startLifetime = 10;
    h.seconds(1);
    // 30 a second for one second gives 30. The 10 s lifetime keeps any from dying meanwhile, and
    // the margin of 1 allows for frame rounding.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    ps.Stop();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    ps.Stop(true, true);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, EffectsDoNotTakeDrawsFromTheGamesRandomSequence) {
    HeadlessEngine h(7);
    const int expected = Random::Range(0, 1000000);
    // Restarting from the same seed makes the next draw equal to expected unless the burst
    // consumes one in between.
    Random::InitState(7);
    burst(h, 50, 1);
    h.frames(2);
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}
