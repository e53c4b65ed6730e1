/*
 * Tests that a shake moves the camera in x and y, leaves z alone and ends at x and y zero, not
 * where it began.
 */
#include "effects/CameraShake.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

TEST(CameraShake, EndsAtTheOriginWithItsDepthAndADelayedShakeCanBeCancelled) {
    HeadlessEngine h;
    auto& cam = h.scene().CreateObject("Main Camera");
    cam.transform().setLocalPosition({5, 5, -10});
    auto& shake = cam.AddComponent<CameraShake>();
    shake.shake(0.5f, 20, 0);
    h.frames(10);
    EXPECT_NE(cam.transform().localPosition(), (Vector3{5, 5, -10}));
    h.seconds(0.6f);
    EXPECT_EQ(cam.transform().localPosition(), (Vector3{0, 0, -10}));

    cam.transform().setLocalPosition({1, 1, -10});
    shake.shake(6, 10, 4);
    h.seconds(3.9f);
    EXPECT_EQ(cam.transform().localPosition(), (Vector3{1, 1, -10})); // still waiting
    shake.stopShake();
    // 3.9 + 7 seconds outlasts the 4 of delay plus 6 of shaking, so an uncancelled shake would
    // have ended at zero by now.
    h.seconds(7);
    EXPECT_EQ(cam.transform().localPosition(), (Vector3{1, 1, -10})); // cancelled before it began
}
