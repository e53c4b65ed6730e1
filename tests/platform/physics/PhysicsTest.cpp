#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/platform/HeadlessEngine.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {
// A floor whose top is at y = -90, and a ball of 20 units that does not bounce, made at `ballAt`.
Rigidbody2D& floorAndBall(HeadlessEngine& h, Vector3 ballAt) {
    auto& floor = h.scene().CreateObject("floor");
    floor.transform().setPosition({0, -100, 0});
    auto& fb = floor.AddComponent<Rigidbody2D>();
    fb.bodyType = BodyType2D::Static;
    fb.shape = Shape2D::Box;
    fb.size = {2000, 20};
    auto& ball = h.scene().CreateObject("ball");
    ball.transform().setPosition(ballAt);
    auto& rb = ball.AddComponent<Rigidbody2D>();
    rb.bounciness = 0;
    return rb;
}
} // namespace

TEST(Physics, BodiesFallOntoAFloorAndForcesLastOneStep) {
    HeadlessEngine h;
    auto& rb = floorAndBall(h, {0, 200, 0});
    auto& ball = rb.gameObject();
    h.seconds(3);
    EXPECT_NEAR(ball.transform().position().y, -100 + 10 + 10, 1.5f); // resting on the floor

    rb.AddForce({30000, 0}); // one step of the force on 1 kg: 500 units/s
    h.frames(1);
    EXPECT_NEAR(rb.velocity().x, 500.0f, 60.0f);
    h.frames(5);
    EXPECT_LT(rb.velocity().x, 500.0f); // no more push, friction slows it

    rb.setSimulated(false);
    Vector3 before = ball.transform().position();
    h.seconds(0.5f);
    EXPECT_EQ(ball.transform().position(), before);
}

// A body at rest sleeps after the world's timeToSleep, not Box2D's half second; a thrown body passing
// its highest point, or one pushed while asleep, is not left asleep.
TEST(Physics, BodiesAtRestSleepSoonAndWakeWhenPushed) {
    HeadlessEngine h;
    auto& rb = floorAndBall(h, {0, -80, 0}); // on the floor
    auto& ball = rb.gameObject();
    rb.freezeRotation = true;
    auto* world = PhysicsWorld::current();
    ASSERT_NE(world, nullptr);

    h.frames(1);
    ASSERT_TRUE(rb.body()->IsAwake());
    h.seconds(world->timeToSleep + 0.1f);
    EXPECT_FALSE(rb.body()->IsAwake()) << "still awake " << world->timeToSleep + 0.1f << " s after landing";

    rb.AddForce({0, 40000}); // straight up: about 0.7 s in the air, still for one step at the top
    h.frames(1);
    EXPECT_TRUE(rb.body()->IsAwake());
    float highest = -1e9f;
    for (int i = 0; i < 50; ++i) {
        h.frames(1);
        EXPECT_TRUE(rb.body()->IsAwake()) << "asleep in the air, frame " << i;
        highest = std::max(highest, ball.transform().position().y);
    }
    EXPECT_GT(highest, 0.0f);
    h.seconds(2);
    EXPECT_FALSE(rb.body()->IsAwake());
    EXPECT_NEAR(ball.transform().position().y, -80.0f, 1.5f);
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
