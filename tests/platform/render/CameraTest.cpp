/*
 * Checks an orthographic camera's conversion between screen pixels and world units, over the full
 * screen and inside a letterboxed rectangle. A screen point's z is its distance in front of the
 * camera.
 */
#include "platform/render/Camera.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

TEST(Camera, ScreenAndWorldPointsRoundTripThroughTheOrthographicView) {
    HeadlessEngine h(1, 1080, 1920);
    auto& o = h.scene().CreateObject("cam");
    auto& c = o.AddComponent<Camera>();
    c.orthographicSize = 5;
    o.transform().setPosition({2, 1, -10});
    EXPECT_EQ(c.ScreenToWorldPoint({540, 960, 10}), (Vector3{2, 1, 0}));
    Vector3 top = c.ScreenToWorldPoint({1080, 1920, 10});
    EXPECT_FLOAT_EQ(top.y, 6);
    // Half the height is 5 units, so half the width is 5 × 1080 / 1920 = 2.8125 and the right edge
    // lies at 4.8125.
    EXPECT_FLOAT_EQ(top.x, 2 + 5 * 1080.0f / 1920);
    Vector3 s = c.WorldToScreenPoint({3, -2, 0});
    Vector3 back = c.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 3, 1e-4f);
    EXPECT_NEAR(back.y, -2, 1e-4f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
}

TEST(Camera, ALetterboxedViewportKeepsTheWorldAspectInsideItsRectangle) {
    HeadlessEngine h(1, 1080, 1920);
    auto& c = h.scene().CreateObject("cam").AddComponent<Camera>();
    c.orthographicSize = 4;
    c.rect = {0, 0.125f, 1, 0.75f}; // 3:4 on a 9:16 screen: bars above and below
    EXPECT_EQ(c.pixelRect(), (Rect{0, 240, 1080, 1440}));
    EXPECT_FLOAT_EQ(c.aspect(), 0.75f);
    // The half height of 4 spans the rectangle's 1440 px, not the screen's 1920.
    EXPECT_FLOAT_EQ(c.ScreenToWorldPoint({540, 240, 0}).y, -4);
    EXPECT_FLOAT_EQ(c.ScreenToWorldPoint({1080, 240 + 1440, 0}).x, 3);
}
