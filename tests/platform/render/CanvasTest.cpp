/*
 * Checks how a canvas derives its scale and size from the screen, how an anchored box lands on it,
 * and how a canvas tied to a camera is placed in the world. Tests that change a canvas's fields
 * then call refresh() or run a frame before they read the result. The last test also switches
 * RenderSystem's visibility-only mode, which is shared by the whole process, and has to switch it
 * back.
 */
#include "platform/render/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransformUtility.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

TEST(Canvas, TheScaleBlendsFittingTheWidthAndTheHeight) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The reference is 1080 × 1920. With match 0 the scale is the width ratio, with match 1 the
    // height ratio. The last case shows that the blend between them is geometric: ratios of 1 and
    // 4 at 0.5 give 2, where a plain average would give 2.5.
    for (auto c : {Case{1080, 1920, 0, 1},
                   {540, 960, 0, 0.5f},
                   {1080, 2400, 0, 1},
                   {1080, 2400, 1, 1.25f},
                   {1536, 2048, 0, 1536.0f / 1080},
                   {1536, 2048, 1, 2048.0f / 1920},
                   {1080, 1920 * 4, 0.5f, 2}}) {
        UiFixture ui(c.w, c.h);
        ui.canvas->matchWidthOrHeight = c.match;
        ui.canvas->refresh();
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        Vector2 size = ui.canvas->size();
        // Size is in canvas units, so multiplying it by the scale has to give the screen's pixels
        // back on both axes, whichever axis was matched.
        EXPECT_NEAR(size.x * c.scale, c.w, 0.01f);
        EXPECT_NEAR(size.y * c.scale, c.h, 0.01f);
    }
}

TEST(Canvas, AnchoredElementsFollowTheScreenShape) {
    UiFixture ui(1080, 2400); // taller than the reference: the canvas is 1080 × 2400 units
    auto& footer = ui.box("footer", {0, 0}, {0, 150});
    auto& r = footer.transform().rect();
    r.anchorMin = {0, 0};
    // With the anchors at both sides, the box's width of 0 is added to the parent's width, giving
    // 1080. Vertically the anchors coincide, so 150 is the height itself, and the pivot at the
    // bottom makes it grow upwards from the screen's edge.
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    Rect s = RectTransformUtility::screenRectOf(footer.transform());
    EXPECT_FLOAT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.y, 0);
    EXPECT_FLOAT_EQ(s.width, 1080);
    EXPECT_FLOAT_EQ(s.height, 150);
}

TEST(Canvas, ACameraCanvasPutsUiPositionsInTheCamerasWorldUnits) {
    UiFixture ui;
    auto& camObj = ui.h.scene().CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 9.6f; // 1920 px tall: 0.01 world units a pixel
    camObj.transform().setPosition({0, 0, -10});
    ui.canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    ui.canvas->worldCamera = &cam;
    ui.canvas->refresh();
    auto& bar = ui.box("exp bar", {-300, 700}, {200, 20});
    Vector3 w = bar.transform().position();
    // At 0.01 units a pixel, the offset of (-300, 700) from the canvas centre becomes (-3, 7) in
    // the world, as the camera looks at the origin.
    EXPECT_NEAR(w.x, -3, 1e-4f);
    EXPECT_NEAR(w.y, 7, 1e-4f);
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(&cam, w);
    EXPECT_NEAR(screen.x, 540 - 300, 0.01f);
    EXPECT_NEAR(screen.y, 960 + 700, 0.01f);
    EXPECT_EQ(EventSystem::RaycastUI(screen), &bar);
}

// A camera canvas is placed anew only when something it is placed from has changed; every change is still
// followed at the next frame: the camera moved (by game code, by a pending tween, through a moved parent),
// its size, the screen, the canvas's own settings, or someone moving the canvas itself.
TEST(Canvas, ACameraCanvasFollowsEveryChangeOfWhatPlacesIt) {
    UiFixture ui;
    auto& camObj = ui.h.scene().CreateObject("Main Camera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 9.6f;
    camObj.transform().setPosition({0, 0, -10});
    ui.canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    ui.canvas->worldCamera = &cam;
    ui.h.frames(1);
    // The expected values are read anew from the camera and the screen at each call, so one check
    // serves every step. The comparisons are exact: a placement left from an earlier frame fails
    // even when it is only slightly off.
    auto expectPlaced = [&](const char* after) {
        const Vector3 c = cam.transform().position();
        const float wpp = cam.worldPerPixel(), sf = ui.canvas->scaleFactor();
        const Vector3 p = ui.canvas->transform().localPosition(), s = ui.canvas->transform().localScale();
        EXPECT_EQ(p.x, c.x) << after;
        EXPECT_EQ(p.y, c.y) << after;
        EXPECT_EQ(p.z, c.z + ui.canvas->planeDistance) << after;
        EXPECT_EQ(s.x, sf * wpp) << after;
        EXPECT_EQ(ui.canvas->size().x, float(Screen::width()) / sf) << after;
        EXPECT_EQ(ui.canvas->size().y, float(Screen::height()) / sf) << after;
    };
    expectPlaced("the first frame");
    camObj.transform().setLocalPosition({0.25f, -0.5f, -10});
    ui.h.frames(1);
    expectPlaced("the camera moved");
    cam.orthographicSize = 12;
    ui.h.frames(1);
    expectPlaced("the camera's size changed");
    Screen::setSize(1080, 2400);
    ui.h.frames(1);
    expectPlaced("the screen changed");
    Screen::setSize(1080, 1920);
    ui.h.frames(1);
    expectPlaced("the screen changed back");
    ui.canvas->planeDistance = 50;
    ui.h.frames(1);
    expectPlaced("the plane moved");
    // Nothing the canvas is placed from changes here, so the canvas has to notice that its own
    // transform was altered and put it back.
    ui.canvas->transform().setLocalPosition({3, 3, 3});
    ui.h.frames(1);
    expectPlaced("the canvas moved");
    RenderSystem::setVisibilityOnly(true); // the camera's move is left pending on it
    Tweens::LocalMove(camObj.transform(), {1, 1, -10}, 0.5f);
    for (int f = 0; f < 40; ++f) {
        ui.h.frames(1);
        expectPlaced("a pending move of the camera");
    }
    RenderSystem::setVisibilityOnly(false);
    auto& rig = ui.h.scene().CreateObject("rig");
    camObj.SetParent(&rig, true);
    ui.h.frames(1);
    expectPlaced("the camera put under a parent");
    // The camera's local position stays the same and only its world position shifts, so watching
    // the local values alone would miss this move.
    rig.transform().setLocalPosition({-2, 0, 0});
    ui.h.frames(1);
    expectPlaced("the camera's parent moved");
}
