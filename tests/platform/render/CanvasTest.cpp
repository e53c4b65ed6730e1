#include "platform/render/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransformUtility.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

TEST(Canvas, TheScaleBlendsFittingTheWidthAndTheHeight) {
    struct Case {
        int w, h;
        float match, scale;
    };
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
        EXPECT_NEAR(size.x * c.scale, c.w, 0.01f);
        EXPECT_NEAR(size.y * c.scale, c.h, 0.01f);
    }
}

TEST(Canvas, AnchoredElementsFollowTheScreenShape) {
    UiFixture ui(1080, 2400); // taller than the reference: the canvas is 1080 × 2400 units
    auto& footer = ui.box("footer", {0, 0}, {0, 150});
    auto& r = footer.transform().rect();
    r.anchorMin = {0, 0};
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
    EXPECT_NEAR(w.x, -3, 1e-4f);
    EXPECT_NEAR(w.y, 7, 1e-4f);
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(&cam, w);
    EXPECT_NEAR(screen.x, 540 - 300, 0.01f);
    EXPECT_NEAR(screen.y, 960 + 700, 0.01f);
    EXPECT_EQ(EventSystem::RaycastUI(screen), &bar);
}
