/*
 * Tests MeshAnime, which animates a particle effect by moving the texture offset and scale of its
 * material over a sheet of cells. The tests advance a fixed number of game frames and compare the
 * offset with the cell due at that time. They cover looping, playing once with a delay, vertical
 * scrolling and a sheet without columns.
 */
#include "effects/MeshAnime.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "tests/platform/HeadlessEngine.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {
struct Effect {
    HeadlessEngine h;
    ParticleSystem* ps;
    MeshAnime* anime;
    explicit Effect(int uvX = 4, int uvY = 4) {
        auto& o = h.scene().CreateObject("HitEffect");
        ps = &o.AddComponent<ParticleSystem>();
        // Looping keeps the effect playing, so in the once-mode test it ends only when Stop is
        // called.
        ps->loop = true;
        ps->sharedMaterial = std::make_shared<Material>("hit_sheet");
        anime = &o.AddComponent<MeshAnime>();
        anime->uvX = uvX;
        anime->uvY = uvY;
    }
    // Reads the material the effect draws with, which is separate from sharedMaterial.
    Vector2 offset() const { return ps->material().mainTextureOffset(); }
    Vector2 scale() const { return ps->material().mainTextureScale(); }
};
void expectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}
} // namespace

TEST(MeshAnime, PlaysASheetLeftToRightFromTheTopRowAndWraps) {
    Effect e; // 4 × 4 at 30 frames per second, 60 game frames per second
    e.h.frames(1);
    expectNear(e.offset(), {0, 0.75f}); // frame 0
    expectNear(e.scale(), {0.25f, 0.25f});
    e.h.frames(10); // 11/60 s: frame 5
    // Frame 5 is column 1 of row 1 counted from the top: x is 1/4, and y is 1 - 2/4 because
    // offsets count from the bottom.
    expectNear(e.offset(), {0.25f, 0.5f});
    e.h.frames(20); // 31/60 s: frame 15, the last
    expectNear(e.offset(), {0.75f, 0});
    e.h.frames(2); // 33/60 s ≈ 0.55 s: back to frame 0
    expectNear(e.offset(), {0, 0.75f});
    EXPECT_FALSE(e.ps->sharedMaterial->HasTexture(PropertyToID("_MainTex"))); // its own copy only
    EXPECT_EQ(e.ps->sharedMaterial->mainTextureOffset(), (Vector2{0, 0}));
}

TEST(MeshAnime, OnceModeHoldsTheLastFrameUntilTheEffectStopsThenStartsOverAfterItsDelay) {
    Effect e;
    e.anime->onceFlg = true;
    e.anime->delay = 0.1f;
    e.h.frames(6); // the delay runs first
    EXPECT_FLOAT_EQ(e.anime->timer, 0);
    expectNear(e.offset(), {0, 0.75f});
    // 0.6 s is 18 sheet frames, past the 16 there are, so a looping sheet would have wrapped by
    // now.
    e.h.seconds(0.6f);
    expectNear(e.offset(), {0.75f, 0}); // frame 15
    e.h.seconds(2);
    expectNear(e.offset(), {0.75f, 0});
    expectNear(e.anime->initOffset, {0.75f, 0});

    e.ps->Stop(true, true);
    e.h.frames(1);
    // Stopping sets offset and scale to zero, which hides the sheet, and resets the timer and
    // delay so the next Play starts afresh.
    expectNear(e.offset(), {0, 0});
    expectNear(e.scale(), {0, 0});
    EXPECT_FLOAT_EQ(e.anime->timer, 0);
    EXPECT_FLOAT_EQ(e.anime->delay, 0.1f);
    expectNear(e.anime->initOffset, {0, 0});

    e.ps->Play();
    // Six frames use up the 0.1 s delay; the two left are too few to reach frame 1.
    e.h.frames(8); // delay again, then frame 0
    expectNear(e.offset(), {0, 0.75f});
}

TEST(MeshAnime, OnceModeStopsOnTheLastFrameEvenWhenAFrameStepsOverIt) {
    Effect e;
    e.anime->onceFlg = true;
    e.anime->animeSpeed = 144; // 2.4 sheet frames per game frame: 14.4 is followed by 16.8 ≡ 0.8
    e.h.frames(7);
    // Frame 15 is never landed on: the count goes from 14 to 16, so the end must be noticed by
    // passing it, or frame 0 would show.
    expectNear(e.offset(), {0.75f, 0});
    e.h.seconds(1);
    expectNear(e.offset(), {0.75f, 0});
}

TEST(MeshAnime, ScrollModeMovesUpOneHeightPerSecondAndKeepsScrolling) {
    Effect e;
    e.anime->offsetAnimeYFlg = true;
    e.h.frames(30);
    EXPECT_NEAR(e.offset().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(e.offset().x, 0);
    // 61 frames are 1.017 heights, so the offset has wrapped to nearly 0.
    e.h.frames(31); // past one height: back to the start
    EXPECT_LT(e.offset().y, 0.05f);
    e.h.frames(30);
    EXPECT_GT(e.offset().y, 0.4f); // and scrolling on
}

TEST(MeshAnime, ASheetWithNoColumnsIsReportedAndLeftAlone) {
    // Capturing starts before the effect is built, so a report made during its creation would be
    // caught too.
    LogCapture log;
    Effect e(0, 4);
    e.h.frames(5);
    EXPECT_TRUE(log.contains("MeshAnime on HitEffect"));
    // One divided by zero columns gives no finite cell width, so the offset must keep its starting
    // value.
    EXPECT_FALSE(std::isnan(e.offset().x));
    EXPECT_EQ(e.offset(), (Vector2{0, 0}));
}
