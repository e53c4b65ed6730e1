#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/platform/HeadlessEngine.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// A static box (a floor or a wall) of `size` centred at `at`.
void staticBox(HeadlessEngine& h, Vector3 at, Vector2 size, const char* name = "wall") {
    auto& o = h.scene().CreateObject(name);
    o.transform().setPosition(at);
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.bodyType = BodyType2D::Static;
    rb.shape = Shape2D::Box;
    rb.size = size;
}

// A floor whose top is at y = -90, and a ball of 20 units that does not bounce, made at `ballAt`.
Rigidbody2D& floorAndBall(HeadlessEngine& h, Vector3 ballAt) {
    staticBox(h, {0, -100, 0}, {2000, 20}, "floor");
    auto& ball = h.scene().CreateObject("ball");
    ball.transform().setPosition(ballAt);
    auto& rb = ball.AddComponent<Rigidbody2D>();
    rb.bounciness = 0;
    return rb;
}
// A ball set up as the game's experience balls are (size, group, bounce), made at `at`.
Rigidbody2D& expBall(HeadlessEngine& h, Vector3 at, bool staticOnly) {
    auto& o = h.scene().CreateObject("ball");
    o.transform().setPosition(at);
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.size = {28, 28};
    rb.group = 1;
    rb.bounciness = 0.35f;
    rb.freezeRotation = true;
    rb.touchesStaticOnly = staticOnly;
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
    ASSERT_TRUE(rb.awake());
    h.seconds(world->timeToSleep + 0.1f);
    EXPECT_FALSE(rb.awake()) << "still awake " << world->timeToSleep + 0.1f << " s after landing";

    rb.AddForce({0, 40000}); // straight up: about 0.7 s in the air, still for one step at the top
    h.frames(1);
    EXPECT_TRUE(rb.awake());
    float highest = -1e9f;
    for (int i = 0; i < 50; ++i) {
        h.frames(1);
        EXPECT_TRUE(rb.awake()) << "asleep in the air, frame " << i;
        highest = std::max(highest, ball.transform().position().y);
    }
    EXPECT_GT(highest, 0.0f);
    h.seconds(2);
    EXPECT_FALSE(rb.awake());
    EXPECT_NEAR(ball.transform().position().y, -80.0f, 1.5f);
}

// Balls that touch static bodies only: they pass through each other, land and sleep on the floor, are in
// the broad phase only near the floor while awake, and move exactly as balls with a lasting shape do.
TEST(Physics, BallsTouchingStaticOnlyLandLikeLastingOnesAndPassThroughEachOther) {
    HeadlessEngine h;
    auto* world = PhysicsWorld::current();
    ASSERT_NE(world, nullptr);
    auto wall = [&](Vector3 at, Vector2 size) { staticBox(h, at, size); };
    wall({0, -100, 0}, {2000, 20});  // top at -90
    wall({300, 300, 0}, {40, 1400}); // inner face at x = 280
    struct Launch {
        float fx, fy;
    };
    const Launch launches[] = {{0, 15000}, {-7000, 40000}, {16000, 15000}, {16000, 40000}, {3000, 20000}};
    struct Pair {
        Rigidbody2D* lasting;
        Rigidbody2D* bare;
    };
    std::vector<Pair> pairs;
    auto ball = [&](bool staticOnly, Launch l) {
        auto& rb = expBall(h, {0, 200, 0}, staticOnly);
        rb.AddForce({l.fx, l.fy});
        return &rb;
    };
    for (Launch l : launches)
        pairs.push_back({ball(false, l), ball(true, l)});

    h.frames(10); // all in the air, far above the floor
    EXPECT_EQ(world->world2D().GetProxyCount(), 2 + int(pairs.size())) << "only the lasting balls and walls";
    bool bareNearFloorInBroadPhase = false;
    for (int frame = 0; frame < 300; ++frame) {
        h.frames(1);
        for (auto& p : pairs) {
            const Vector3 a = p.lasting->transform().position(), b = p.bare->transform().position();
            ASSERT_NEAR(a.x, b.x, 1e-3f) << "frame " << frame;
            ASSERT_NEAR(a.y, b.y, 1e-3f) << "frame " << frame;
            ASSERT_EQ(p.lasting->awake(), p.bare->awake()) << "frame " << frame;
            bareNearFloorInBroadPhase |= p.bare->hasShape();
        }
    }
    EXPECT_TRUE(bareNearFloorInBroadPhase);
    for (auto& p : pairs) {
        const Vector3 b = p.bare->transform().position();
        EXPECT_NEAR(b.y, -90 + 14, 1.5f); // on the floor, not on another ball
        EXPECT_LT(b.x, 280 - 14 + 1.5f);  // the wall held it
        EXPECT_FALSE(p.bare->awake());
        EXPECT_FALSE(p.bare->hasShape()) << "asleep, it needs no shape";
    }
    // The two straight-up balls landed on the same spot: balls pass through balls.
    EXPECT_NEAR(pairs[0].bare->transform().position().x, pairs[0].lasting->transform().position().x, 1e-3f);

    // Woken, it takes its shape back at once on the floor and is thrown again.
    Rigidbody2D& b = *pairs[0].bare;
    b.AddForce({0, 30000});
    h.frames(1);
    EXPECT_TRUE(b.awake());
    EXPECT_GT(b.velocity().y, 300.0f);
    h.seconds(3);
    EXPECT_NEAR(b.transform().position().y, -90 + 14, 1.5f);
    EXPECT_FALSE(b.awake());

    // Out of the simulation it leaves the world and keeps its place; back in, it falls from there.
    b.setSimulated(false);
    EXPECT_EQ(b.body(), nullptr);
    b.transform().setPosition({-100, 100, 0});
    h.seconds(0.5f);
    EXPECT_EQ(b.transform().position(), (Vector3{-100, 100, 0}));
    b.setSimulated(true);
    h.seconds(2);
    EXPECT_NEAR(b.transform().position().x, -100, 1e-3f);
    EXPECT_NEAR(b.transform().position().y, -90 + 14, 1.5f);
}

// The battle field steps its balls with three velocity iterations: a ball on the floor or in the corner
// against a wall lands, bounces and slides as with six (two change the bounce in the corner, one leaves
// out the friction of every landing).
TEST(Physics, ThreeVelocityIterationsLandBallsAsSixDo) {
    auto flights = [](int iterations) {
        HeadlessEngine h(5);
        PhysicsWorld::current()->velocityIterations = iterations;
        for (auto [at, size] : {std::pair{Vector3{0, -340, 0}, Vector2{3000, 40}},
                                {Vector3{480, 300, 0}, Vector2{40, 1400}},
                                {Vector3{-480, 300, 0}, Vector2{40, 1400}}})
            staticBox(h, at, size);
        std::vector<Rigidbody2D*> balls;
        for (int i = 0; i < 60; ++i) {
            auto& rb =
                expBall(h, {float(Random::Range(-300, 300)), float(Random::Range(-200, 300)), 0}, true);
            rb.AddForce({float(Random::Range(-7000, 16000)), float(Random::Range(15000, 40000))});
            balls.push_back(&rb);
        }
        std::vector<Vector3> path;
        for (int f = 0; f < 240; ++f) {
            h.frames(1);
            for (auto* b : balls)
                path.push_back(b->transform().position());
        }
        return path;
    };
    const auto six = flights(6), three = flights(3);
    ASSERT_EQ(six.size(), three.size());
    float worst = 0;
    for (size_t i = 0; i < six.size(); ++i)
        worst = std::max({worst, std::abs(six[i].x - three[i].x), std::abs(six[i].y - three[i].y)});
    EXPECT_LT(worst, 0.01f) << "scene units";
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

// A moving body writes its object's placement only when it is asked for. Two balls thrown alike, one
// looked at every frame and one left alone: whenever the second is looked at (directly, through a
// child, or by game code moving it) it stands where the first does, and a move by game code still takes
// the body along; switched off, it stays where its body was.
TEST(Physics, ABallNobodyLooksAtIsPlacedWhenAskedAsOneLookedAtEveryFrame) {
    HeadlessEngine h;
    staticBox(h, {0, -100, 0}, {2000, 20}, "floor");
    auto& seen = expBall(h, {0, 200, 0}, true);
    auto& unseen = expBall(h, {0, 200, 0}, true);
    auto& child = h.scene().CreateObject("sparkle", &unseen.gameObject());
    child.transform().setLocalPosition({5, 0, 0});
    Transform& ts = seen.transform();
    Transform& tu = unseen.transform();
    auto throwBoth = [&](Vector2 f) {
        seen.AddForce(f);
        unseen.AddForce(f);
    };
    auto same = [&](const char* when) {
        EXPECT_EQ(ts.position(), tu.position()) << when;
        EXPECT_EQ(seen.body()->GetPosition(), unseen.body()->GetPosition()) << when;
    };
    throwBoth({9000, 30000});
    for (int i = 0; i < 40; ++i) {
        h.frames(1);
        (void)ts.position();
    }
    same("read after 40 frames");
    h.frames(25);
    EXPECT_NE(tu.lazyWriter(), nullptr) << "left alone, its placement waits to be asked for";
    Vector3 c = child.transform().position();
    EXPECT_EQ(c, (ts.position() + Vector3{5, 0, 0})) << "a child's walk brings its parent up to date";
    same("after a child was read");

    // Moved by game code while its placement is pending: the body follows, as the looked-at one does.
    h.frames(3);
    ts.setPosition({-200, 100, 0});
    tu.setPosition({-200, 100, 0});
    h.frames(30);
    same("after a teleport in flight");
    EXPECT_LT(ts.position().x, -150.0f);

    h.seconds(3);
    ASSERT_FALSE(unseen.awake());
    same("asleep on the floor");
    throwBoth({0, 30000});
    h.frames(20);
    unseen.setEnabled(false);
    seen.setEnabled(false);
    const Vector3 leftAt = tu.position();
    EXPECT_EQ(leftAt, ts.position()) << "switched off where its body was";
    EXPECT_GT(leftAt.y, -80.0f);
    h.frames(10);
    EXPECT_EQ(tu.position(), leftAt);
}

// A bare ball in the air is looked at against the static bodies only once it has travelled as far as its
// gap to them: a wall made in its way, or a jump of its object next to one, is seen at the next step.
TEST(Physics, ABareBallTakesItsShapeForWallsMadeInItsWayAndAfterAJump) {
    HeadlessEngine h;
    staticBox(h, {0, -100, 0}, {2000, 20}, "floor"); // top at -90
    auto& rb = expBall(h, {0, 600, 0}, true);
    h.frames(5); // falling, far from the floor
    ASSERT_FALSE(rb.hasShape());

    // A shelf just below it: it lands on the shelf, not on the floor.
    const float y = rb.transform().position().y;
    staticBox(h, {0, y - 40, 0}, {200, 20}, "shelf"); // top 30 units below its centre
    for (int i = 0; i < 120 && !rb.hasShape(); ++i)
        h.frames(1);
    EXPECT_TRUE(rb.hasShape());
    h.seconds(2);
    EXPECT_NEAR(rb.transform().position().y, y - 30 + 14, 1.5f);

    // Thrown up again, then its object is put right above the floor far to the side: it lands there.
    rb.AddForce({0, 40000});
    h.frames(10);
    ASSERT_FALSE(rb.hasShape());
    rb.transform().setPosition({600, -75.5f, 0}); // half a unit above the floor
    h.frames(1);
    EXPECT_TRUE(rb.hasShape());
    h.seconds(2);
    EXPECT_NEAR(rb.transform().position().x, 600, 1.0f);
    EXPECT_NEAR(rb.transform().position().y, -90 + 14, 1.5f);
}

// Balls in the air coast outside Box2D's step; with coasting off Box2D steps them. Every frame of every
// ball must be the same to the bit either way: thrown in all directions against a floor and a wall,
// pushed, given a velocity and an impulse in flight, moved by game code in flight, asleep and thrown
// again, and taken out of the simulation and back.
TEST(Physics, CoastingBallsMoveToTheBitAsBox2DStepsThem) {
    struct Frame {
        std::vector<float> values;
        std::vector<int> flags;
        bool operator==(const Frame&) const = default;
    };
    auto play = [](bool coast, int& coastingFrames) {
        HeadlessEngine h;
        PhysicsWorld::current()->coastBareBodies = coast;
        staticBox(h, {0, -100, 0}, {2000, 20}, "floor"); // top at -90
        staticBox(h, {300, 300, 0}, {40, 1400});         // inner face at x = 280
        std::vector<Rigidbody2D*> balls;
        const float pushes[][2] = {{0, 15000}, {-7000, 40000}, {16000, 15000}, {16000, 40000}, {3000, 20000}};
        for (auto& p : pushes) {
            auto& rb = expBall(h, {p[0] / 100, 200, 0}, true);
            rb.setGravityScale(p[1] > 30000 ? 1.5f : 1);
            rb.AddForce({p[0], p[1]});
            balls.push_back(&rb);
        }
        std::vector<Frame> frames;
        for (int frame = 0; frame < 420; ++frame) {
            // Pushed in flight, made lighter under gravity, given a new velocity, an impulse, moved by game
            // code, put beside the floor with a push (it takes Box2D's step with the push), taken out and
            // back, woken on the floor, made to turn (Box2D's to step then).
            if (frame == 8) balls[0]->AddForce({5000, 9000});
            if (frame == 10) balls[4]->setGravityScale(0.5f);
            if (frame == 12) balls[1]->setVelocity({-150, 320});
            if (frame == 15) balls[2]->AddForce({0, 6000}, ForceMode2D::Impulse);
            if (frame == 20) balls[3]->transform().setPosition({-250, 400, 0});
            if (frame == 25) {
                balls[2]->transform().setPosition({-100, -75.5f, 0});
                balls[2]->AddForce({2000, 20000});
            }
            if (frame == 30) balls[4]->setSimulated(false);
            if (frame == 45) balls[4]->setSimulated(true);
            if (frame == 200) balls[0]->AddForce({-9000, 35000});
            if (frame == 230) balls[1]->setAngularVelocity(90);
            h.frames(1);
            Frame f;
            for (Rigidbody2D* b : balls) {
                const Vector3 p = b->transform().position();
                const Vector2 v = b->velocity();
                f.values.insert(f.values.end(), {p.x, p.y, v.x, v.y, b->angularVelocity()});
                f.flags.insert(f.flags.end(), {b->awake(), b->hasShape()});
                coastingFrames += b->coasting();
            }
            frames.push_back(std::move(f));
        }
        return frames;
    };
    int coasted = 0, stepped = 0;
    const auto withCoasting = play(true, coasted), withoutCoasting = play(false, stepped);
    EXPECT_GT(coasted, 200) << "the balls coasted through their flights";
    EXPECT_EQ(stepped, 0);
    ASSERT_EQ(withCoasting.size(), withoutCoasting.size());
    for (size_t i = 0; i < withCoasting.size(); ++i) {
        // Compared as bits, so even a zero's sign counts.
        ASSERT_EQ(withCoasting[i].flags, withoutCoasting[i].flags) << "frame " << i;
        ASSERT_EQ(0, std::memcmp(withCoasting[i].values.data(), withoutCoasting[i].values.data(),
                                 withCoasting[i].values.size() * sizeof(float)))
            << "frame " << i;
    }
}

// A ball that touches static bodies only holds its shape just for the steps in which Box2D finds it touching
// one, and moves to the bit as a ball that always has its shape: 200 balls thrown at a floor, bouncing,
// sliding and falling asleep.
TEST(Physics, ABallHoldsItsShapeOnlyInTheStepsItTouchesAndMovesAsALastingOne) {
    struct Play {
        std::vector<float> path; // position and velocity of every ball, every frame
        std::vector<bool> touching;
        int shaped = 0, shapedApart = 0;
    };
    auto play = [](bool staticOnly) {
        HeadlessEngine h(3);
        PhysicsWorld::current()->velocityIterations = 3;
        staticBox(h, {0, -340, 0}, {3000, 40}, "floor");
        std::vector<Rigidbody2D*> balls;
        for (int i = 0; i < 200; ++i) {
            auto& rb =
                expBall(h, {float(Random::Range(-300, 300)), float(Random::Range(-200, 300)), 0}, staticOnly);
            rb.AddForce({float(Random::Range(-7000, 16000)), float(Random::Range(15000, 40000))});
            balls.push_back(&rb);
        }
        Play out;
        for (int f = 0; f < 300; ++f) {
            h.frames(1);
            for (Rigidbody2D* b : balls) {
                const Vector3 p = b->transform().position();
                const Vector2 v = b->velocity();
                out.path.insert(out.path.end(), {p.x, p.y, v.x, v.y});
                bool touching = false;
                if (b->body())
                    for (auto* e = b->body()->GetContactList(); e; e = e->next)
                        touching |= e->contact->IsTouching();
                // Asleep, a lasting ball keeps its contact, the other one drops it.
                out.touching.push_back(touching && b->awake());
                out.shaped += b->hasShape();
                out.shapedApart += b->hasShape() && !touching;
            }
        }
        return out;
    };
    const Play lasting = play(false), touchOnly = play(true);
    ASSERT_EQ(lasting.path.size(), touchOnly.path.size());
    EXPECT_EQ(0,
              std::memcmp(lasting.path.data(), touchOnly.path.data(), lasting.path.size() * sizeof(float)));
    EXPECT_EQ(lasting.touching, touchOnly.touching) << "touching in the same steps, awake";
    EXPECT_EQ(touchOnly.shapedApart, 0) << "a shape in a step without a touch";
    EXPECT_GT(touchOnly.shaped, 1000);
    EXPECT_LT(touchOnly.shaped * 10, lasting.shaped) << "it still holds its shape between touches";
}

// Coasting balls nobody looks at leave the step and make their steps up when looked at or when their
// forecast runs out. Played with and without that, looked at only now and then, every ball must be the
// same to the bit at every look: through pushes, a new velocity, a lighter fall, game code moving one, a
// wall made in their way, a change of gravity, and one taken out and back.
TEST(Physics, ParkedCoastersMakeUpTheirStepsToTheBit) {
    // Each change is made to a ball that is parked at the time in the play that parks (the other play
    // changes the same ball).
    std::vector<size_t> picks;
    auto play = [&picks](bool park, int& parkedSteps) {
        HeadlessEngine h(4);
        PhysicsWorld::current()->parkCoasters = park;
        staticBox(h, {0, -340, 0}, {3000, 40}, "floor"); // top at -320
        staticBox(h, {480, 300, 0}, {40, 1400});         // inner face at x = 460
        std::vector<Rigidbody2D*> balls;
        for (int i = 0; i < 40; ++i) {
            auto& rb = expBall(h, {float(Random::Range(-300, 300)), float(Random::Range(0, 500)), 0}, true);
            rb.AddForce({float(Random::Range(-7000, 16000)), float(Random::Range(15000, 40000))});
            balls.push_back(&rb);
        }
        // Dropped from high above the ledge made under it later.
        balls.push_back(&expBall(h, {0, 2000, 0}, true));
        std::vector<float> looks;
        auto look = [&](Rigidbody2D* b) {
            const Vector3 p = b->transform().position();
            const Vector2 v = b->velocity();
            looks.insert(looks.end(), {p.x, p.y, v.x, v.y, float(b->awake()), float(b->hasShape())});
        };
        size_t made = 0;
        auto parkedOne = [&]() -> Rigidbody2D& {
            if (park) {
                size_t i = 0;
                while (i + 1 < balls.size() && !balls[i]->parked())
                    ++i;
                EXPECT_TRUE(balls[i]->parked()) << "no ball parked at change " << made;
                picks.push_back(i);
            }
            return *balls[picks[made++]];
        };
        for (int frame = 0; frame < 400; ++frame) {
            if (frame == 20) parkedOne().AddForce({4000, 9000});
            if (frame == 26) parkedOne().setVelocity({-150, 520});
            if (frame == 30) parkedOne().setGravityScale(0.4f);
            if (frame == 35) parkedOne().transform().setPosition({-200, 600, 0});
            if (frame == 40) {
                staticBox(h, {0, -150, 0}, {900, 20}, "shelf");
                staticBox(h, {0, 1700, 0}, {200, 20}, "ledge"); // some 70 units under the falling one
            }
            if (frame == 60) PhysicsWorld::current()->setGravity({0, -600});
            if (frame == 72) parkedOne().setSimulated(false);
            if (frame == 90) balls[picks.back()]->setSimulated(true);
            if (frame == 100) parkedOne().AddForce({-9000, 38000}, ForceMode2D::Impulse);
            h.frames(1);
            for (Rigidbody2D* b : balls)
                parkedSteps += b->parked();
            if (frame % 23 == 0)
                for (Rigidbody2D* b : balls)
                    look(b);
            look(balls[6]); // one looked at every frame
        }
        return looks;
    };
    int parked = 0, never = 0;
    const auto parkedPlay = play(true, parked), steppedPlay = play(false, never);
    EXPECT_GT(parked, 2000) << "ball-frames spent parked";
    EXPECT_EQ(never, 0);
    ASSERT_EQ(parkedPlay.size(), steppedPlay.size());
    for (size_t i = 0; i < parkedPlay.size(); ++i)
        ASSERT_EQ(0, std::memcmp(&parkedPlay[i], &steppedPlay[i], sizeof(float))) << "value " << i;
}

// An engine torn down while its balls are parked: the scene frees them before the world goes (the
// sanitizer build sees a freed ball left in the world's list).
TEST(Physics, AnEngineTearsDownWithItsBallsParked) {
    auto h = std::make_unique<HeadlessEngine>(2);
    staticBox(*h, {0, -340, 0}, {3000, 40}, "floor");
    std::vector<Rigidbody2D*> balls;
    for (int i = 0; i < 8; ++i) {
        auto& rb = expBall(*h, {float(i * 40), 0, 0}, true);
        rb.AddForce({0, 40000});
        balls.push_back(&rb);
    }
    h->frames(10);
    int parked = 0;
    for (Rigidbody2D* b : balls)
        parked += b->parked();
    EXPECT_GT(parked, 0);
    h.reset();
}
