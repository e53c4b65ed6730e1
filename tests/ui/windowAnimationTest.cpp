/*
 * Drives the window animation component in a headless scene and checks where each move leaves the
 * window and whether it is still active. The Window fixture builds an engine, a canvas and a
 * window parked at (1200, -1500), then adds the component. The tests start a move, advance the
 * engine by seconds or frames, and read the anchored position, the scale and the active flag.
 */
#include "ui/windowAnimation.h"
#include "platform/core/Scene.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
// A window whose home is off the screen to the right and below (where the scene parks its windows).
struct Window {
    // Declared first: members are initialised in declaration order, and both objects below are
    // created in its scene.
    HeadlessEngine h;
    GameObject* canvas = &h.scene().CreateObject("Canvas", nullptr, true);
    GameObject* window = &h.scene().CreateObject("Window", canvas, true);
    windowAnimation* anim = nullptr;
    Window() {
        // Placed before the component is added, since the first test expects pos to hold this
        // place as the home.
        window->transform().setAnchoredPosition({1200, -1500});
        anim = &window->AddComponent<windowAnimation>();
    }
    Vector2 at() const { return window->transform().anchoredPosition(); }
};
} // namespace

TEST(windowAnimation, EveryMoveEndsWhereItShouldAndTheClosingOnesHideTheWindow) {
    Window w;
    ASSERT_EQ(w.anim->pos, (Vector2{1200, -1500}));

    // Sampled midway and after the end: x is under 1200 at 0.2 s and exactly 0 at 0.45 s.
    w.anim->openWindow();
    w.h.seconds(0.2f);
    EXPECT_TRUE(w.window->activeSelf());
    EXPECT_LT(w.at().x, 1200);
    w.h.seconds(0.25f);
    EXPECT_EQ(w.at(), (Vector2{0, -1500})); // only x moves

    w.anim->closeWindow();
    w.h.seconds(0.3f);
    EXPECT_TRUE(w.window->activeSelf()) << "hidden only once the slide is over";
    w.h.seconds(0.15f);
    EXPECT_EQ(w.at(), (Vector2{1200, -1500}));
    EXPECT_FALSE(w.window->activeSelf());

    w.anim->openWindowY();
    EXPECT_TRUE(w.window->activeSelf());
    w.h.seconds(0.55f);
    EXPECT_EQ(w.at(), (Vector2{1200, 0}));
    EXPECT_FLOAT_EQ(w.window->transform().localScale().x, 1);

    w.anim->closeWindowY();
    w.h.seconds(0.55f);
    EXPECT_EQ(w.at(), (Vector2{1200, 1500})); // to minus the home y
    EXPECT_FALSE(w.window->activeSelf());

    w.anim->openWindowY();
    w.h.seconds(0.55f);
    w.anim->closeWindowPresent();
    w.h.seconds(0.3f);
    EXPECT_TRUE(w.window->activeSelf());
    w.h.seconds(0.25f);
    EXPECT_FALSE(w.window->activeSelf());
    EXPECT_EQ(w.at(), (Vector2{1200, -1500})) << "put back home once it has dropped to -1000";

    // Opened again without an origin, it starts from home.
    w.anim->openWindowY();
    w.h.frames(1);
    EXPECT_NEAR(w.at().x, 1200, 0.01);
    EXPECT_LT(w.at().y, -1000);

    w.anim->closeWindowNoAnim();
    EXPECT_FALSE(w.window->activeSelf());
}

TEST(windowAnimation, OpeningOutOfAnObjectSpringsFromItsPlaceAtASmallSize) {
    Window w;
    GameObject& box = w.h.scene().CreateObject("FairyBox");
    box.transform().setPosition({-300, 400, 0});
    w.window->SetActive(false);

    w.anim->openWindowY(&box);
    EXPECT_TRUE(w.window->activeSelf());
    EXPECT_EQ(w.at(), (Vector2{-300, 400}));
    EXPECT_FLOAT_EQ(w.window->transform().localScale().x, 0.15f);
    // Start (y 400) and end (y 0) would look the same without a jump, so the peak is collected
    // frame by frame.
    float highest = 0;
    for (int i = 0; i < 48; ++i) {
        w.h.frames(1);
        highest = std::max(highest, w.at().y);
    }
    EXPECT_GT(highest, 400) << "one jump, as high as the box stands";
    EXPECT_EQ(w.at(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(w.window->transform().localScale().x, 1);
}

TEST(windowAnimation, APressDuringAMoveDecidesWhereTheWindowEnds) {
    Window w;
    w.anim->openWindow();
    w.h.seconds(0.45f);
    w.anim->closeWindow();
    w.h.seconds(0.1f);
    w.anim->openWindow(); // changed its mind before the window was gone
    // Runs until 0.6 s after the close was asked for; the first test sees a close hide the window
    // within 0.45 s, so one still pending would show here.
    w.h.seconds(0.5f);
    EXPECT_TRUE(w.window->activeSelf());
    EXPECT_EQ(w.at().x, 0);
}
