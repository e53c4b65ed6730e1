#include "platform/Rigidbody.h"
#include "platform/Rigidbody2D.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

TEST(Physics, BodiesFallOntoAFloorAndForcesLastOneStep) {
    HeadlessEngine h;
    auto& floor = h.scene().CreateObject("floor");
    floor.transform().setPosition({0, -1, 0});
    auto& fb = floor.AddComponent<Rigidbody2D>();
    fb.bodyType = BodyType2D::Static;
    fb.shape = Shape2D::Box;
    fb.size = {20, 0.2f};

    auto& ball = h.scene().CreateObject("ball");
    ball.transform().setPosition({0, 2, 0});
    auto& rb = ball.AddComponent<Rigidbody2D>();
    rb.bounciness = 0;
    h.seconds(3);
    EXPECT_NEAR(ball.transform().position().y, -1 + 0.1f + 0.1f, 0.05f); // resting on the floor

    rb.AddForce({60, 0}); // one step of 60 N on 1 kg: 1 m/s
    h.frames(1);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 0.15f);
    h.frames(5);
    EXPECT_LT(rb.velocity().x, 1.0f); // no more push, friction slows it

    rb.setSimulated(false);
    Vector3 before = ball.transform().position();
    h.seconds(0.5f);
    EXPECT_EQ(ball.transform().position(), before);
}

TEST(Physics, ThreeDBodiesSpinAndDriftWithoutGravity) {
    HeadlessEngine h;
    auto& shard = h.scene().CreateObject("shard");
    auto& rb = shard.AddComponent<Rigidbody>();
    rb.AddForce({0, 0, -60}); // one step: 1 unit/s towards the camera
    rb.angularVelocity = {0, 0, kPi}; // half a turn a second
    h.seconds(1);
    EXPECT_NEAR(shard.transform().position().z, -1.0f, 0.05f);
    EXPECT_NEAR(shard.transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(shard.transform().eulerAngles().z, 180.0f, 2.0f);
}

TEST(Math, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 e;
    };
    for (auto c : {Case{{0, 0, 90}}, {{30, 0, 0}}, {{0, 45, 0}}, {{10, 20, 30}}, {{350, 100, 5}}}) {
        Quaternion q = Quaternion::Euler(c.e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        Vector3 v{1, 2, 3};
        Vector3 a = q * v, b = back * v;
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
        EXPECT_NEAR(a.z, b.z, 1e-3);
    }
    Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(r.y, 1, 1e-5);
}
