/*
 * Runs the 2D and 3D bodies in a headless engine and checks where they end up after a known number
 * of fixed steps, then checks the quaternion and Euler conversions on their own. The expected
 * values follow from the 1/60 s step: a force acts for a single step, so it adds force / mass / 60
 * to the velocity.
 */
#include "platform/Rigidbody.h"
#include "platform/Rigidbody2D.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

TEST(Physics, BodiesFallOntoAFloorAndForcesLastOneStep) {
    HeadlessEngine h;
    auto& floor = h.scene().CreateObject("floor");
    floor.transform().setPosition({0, -100, 0});
    auto& fb = floor.AddComponent<Rigidbody2D>();
    fb.bodyType = BodyType2D::Static;
    fb.shape = Shape2D::Box;
    fb.size = {2000, 20};

    auto& ball = h.scene().CreateObject("ball");
    ball.transform().setPosition({0, 200, 0});
    auto& rb = ball.AddComponent<Rigidbody2D>();
    rb.bounciness = 0;
    h.seconds(3);
    // Floor centre -100, plus half its height of 20, plus 10 from the ball's centre to its edge:
    // the ball rests at about -80.
    EXPECT_NEAR(ball.transform().position().y, -100 + 10 + 10, 1.5f); // resting on the floor

    rb.AddForce({30000, 0}); // one step of the force on 1 kg: 500 units/s
    h.frames(1);
    EXPECT_NEAR(rb.velocity().x, 500.0f, 60.0f);
    h.frames(5);
    EXPECT_LT(rb.velocity().x, 500.0f); // no more push, friction slows it

    rb.setSimulated(false);
    Vector3 before = ball.transform().position();
    h.seconds(0.5f);
    // Compared exactly, since a body that is not simulated must not move at all.
    EXPECT_EQ(ball.transform().position(), before);
}

TEST(Physics, ThreeDBodiesSpinAndDriftWithoutGravity) {
    HeadlessEngine h;
    auto& shard = h.scene().CreateObject("shard");
    auto& rb = shard.AddComponent<Rigidbody>();
    rb.AddForce({0, 0, -60});         // one step: 1 unit/s towards the camera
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
        // Different Euler angles can describe the same rotation, so the test compares what both
        // quaternions do to a vector, not the angles.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        Vector3 v{1, 2, 3};
        Vector3 a = q * v, b = back * v;
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
        EXPECT_NEAR(a.z, b.z, 1e-3);
    }
    // The round trip would also pass with the turning direction reversed both ways; this pins it:
    // +90 degrees about z takes x to y.
    Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(r.y, 1, 1e-5);
}
