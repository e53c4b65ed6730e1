#include "effects/SpriteSheetPlayer.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
std::vector<std::shared_ptr<Sprite>> sheet(int n) {
    std::vector<std::shared_ptr<Sprite>> frames;
    for (int i = 0; i < n; ++i) {
        frames.push_back(std::make_shared<Sprite>());
        frames.back()->name = "frame" + std::to_string(i);
    }
    return frames;
}
} // namespace

// A looping sheet keeps flipping through its frames lap after lap; a picture put on the renderer by
// someone else stays until the sheet moves on to its next frame.
TEST(SpriteSheetPlayer, ALoopingSheetWrapsAndChangesThePictureOnlyWhenItMovesOn) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("fx");
    auto& sr = o.AddComponent<SpriteRenderer>();
    auto& p = o.AddComponent<SpriteSheetPlayer>();
    p.frames = sheet(3);
    p.fps = 12;
    p.loop = true;
    sr.sprite = p.frames[0]; // as the effect prefabs do: the sheet was empty when it was switched on
    double t = 0;            // the player keeps its time in double
    int changes = 0, last = 0;
    for (int k = 0; k < 60; ++k) { // four laps of 0.25 s
        h.frames(1);
        t += static_cast<double>(Time::deltaTime());
        const int expected = static_cast<int>(t * 12) % 3;
        ASSERT_EQ(p.frame(), expected) << "frame " << k;
        ASSERT_EQ(sr.sprite, p.frames[static_cast<size_t>(expected)]);
        changes += expected != last;
        last = expected;
    }
    EXPECT_EQ(changes, 12); // one every twelfth of a second, the last as the second ends
    EXPECT_TRUE(o.activeSelf());

    auto other = std::make_shared<Sprite>();
    sr.sprite = other;
    const int shownNow = p.frame();
    for (int k = 0; k < 10 && p.frame() == shownNow; ++k) {
        EXPECT_EQ(sr.sprite, other);
        h.frames(1);
    }
    EXPECT_NE(sr.sprite, other);
}

TEST(SpriteSheetPlayer, ASheetThatPlaysOnceHandsItsObjectBackAfterTheLastFrame) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("fx");
    o.AddComponent<SpriteRenderer>();
    auto& p = o.AddComponent<SpriteSheetPlayer>();
    p.frames = sheet(3);
    p.fps = 12;
    h.frames(14); // 3 frames at 12 a second last 0.25 s = 15 frames
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(p.frame(), 2);
    h.frames(1);
    EXPECT_FALSE(o.activeSelf());
}

// A sheet looping for a week (a landed ball's sparkle, the level-up glow) still flips at its own pace.
TEST(SpriteSheetPlayer, AWeekIntoALoopTheFramesStillFlipAtTheirPace) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("fx");
    o.AddComponent<SpriteRenderer>();
    auto& p = o.AddComponent<SpriteSheetPlayer>();
    p.frames = sheet(3);
    p.fps = 12;
    p.loop = true;
    Time::setTimeScale(36000); // ten game hours a real second: a week in 1008 frames
    h.frames(1008);
    Time::setTimeScale(1);
    int changes = 0, last = p.frame();
    for (int k = 0; k < 120; ++k) { // two seconds: 24 frames of the sheet
        h.frames(1);
        changes += p.frame() != last;
        last = p.frame();
    }
    EXPECT_NEAR(changes, 24, 1);
}
