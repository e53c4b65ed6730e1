/*
 * Runs tweens frame by frame in a HeadlessEngine and checks where they put their objects, when
 * callbacks fire and when handles stop being valid. A Tweens function starts a tween, chained
 * setters shape it and h.frames(n) advances it at 60 frames per second, so n / 60 is the elapsed
 * time at normal scale. The pool test drives a TweenManager by hand instead. The last three tests
 * play one scenario twice, drawn and with RenderSystem set to visibility only, and demand
 * identical records. Those switches are static, so each run puts back what it changed before it
 * returns.
 */
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/HeadlessEngine.h"
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {
// Gives Fade a component whose colour it can drive. The colour starts as white with alpha 1, and
// the test reads c directly to see the alpha fall.
struct Tinted : Component {
    ::Color c = Color::white();
    ::Color color() const { return c; }
    void setColor(::Color v) { c = v; }
};
// Compares each axis on its own. The tolerance absorbs the rounding that builds up when a float
// clock adds many steps of 1/60.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Tween, MovesWithItsEaseAndCompletesOnce) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("o");
    int completes = 0, updates = 0;
    auto t = Tweens::Move(o.transform(), {6, 0, 0}, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completes; })
                 .OnUpdate([&] { ++updates; });
    h.frames(30);
    expectNear(o.transform().position(), {3, 0, 0});
    EXPECT_TRUE(t.IsPlaying());
    // This makes 70 frames in all, but the tween ends at the 60th. The ten extra frames show that
    // neither callback fires again afterwards.
    h.frames(40);
    expectNear(o.transform().position(), {6, 0, 0});
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(t.valid());
}

TEST(Tween, EasesHitTheirEnds) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InBack,
                   Ease::OutBack, Ease::InOutBack}) {
        // A curve that missed 0 or 1 would make a tween jump as it starts or stop short of its
        // target.
        EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-5) << int(e);
        EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-5) << int(e);
    }
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f); // overshoots
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST(Tween, LoopsRestartYoyoAndIncremental) {
    HeadlessEngine h;
    auto& a = h.scene().CreateObject("a");
    auto& b = h.scene().CreateObject("b");
    auto& c = h.scene().CreateObject("c");
    // All three take 0.5 s per loop, so 45 frames put them 0.25 s into the second one. Restart is
    // half way from 0 again, Yoyo is half way back from 1, and Incremental has added its first
    // loop and stands at 1 + 0.5.
    Tweens::MoveX(a.transform(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    Tweens::MoveX(b.transform(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    auto inc =
        Tweens::MoveX(c.transform(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    h.frames(45); // 0.75 s: half way through the second loop
    EXPECT_NEAR(a.transform().position().x, 0.5f, 1e-3);
    EXPECT_NEAR(b.transform().position().x, 0.5f, 1e-3);
    EXPECT_NEAR(c.transform().position().x, 1.5f, 1e-3);
    // Now 75 frames, or 1.25 s, have passed. The two-loop tweens ended at 1.0 s, at 1 and back at
    // 0, while the endless one is half way through its third loop at 2.5.
    h.frames(30);
    EXPECT_NEAR(a.transform().position().x, 1.0f, 1e-3);
    EXPECT_NEAR(b.transform().position().x, 0.0f, 1e-3);
    EXPECT_TRUE(inc.IsPlaying()); // forever
    EXPECT_NEAR(c.transform().position().x, 2.5f, 1e-3);
}

TEST(Tween, LocalAxisMovesChangeOneLocalAxisUnderAMovedParent) {
    struct Case {
        const char* name;
        TweenHandle (*move)(Transform&, float, float);
        Vector3 end;
    };
    for (auto [name, move, end] :
         {Case{"x", Tweens::LocalMoveX, {4, 2, 3}}, Case{"y", Tweens::LocalMoveY, {1, 4, 3}},
          Case{"z", Tweens::LocalMoveZ, {1, 2, 4}}}) {
        HeadlessEngine h;
        auto& parent = h.scene().CreateObject("parent");
        // The large parent offset exposes any mix-up of world and local space, as a world value
        // would be off by at least 100.
        parent.transform().setPosition({100, 200, 300});
        auto& o = h.scene().CreateObject("o", &parent);
        o.transform().setLocalPosition({1, 2, 3});
        move(o.transform(), 4, 0.5f).SetEase(Ease::Linear);
        h.frames(15);
        SCOPED_TRACE(name);
        // 15 frames are half of 0.5 s, so the moving axis is at the mean of its ends and the other
        // two, equal in both vectors, stay put. For x that is (1 + 4) / 2 = 2.5 with y 2 and z 3.
        expectNear(o.transform().localPosition(), (Vector3{1, 2, 3} + end) * 0.5f);
        h.frames(20);
        expectNear(o.transform().localPosition(), end);
    }
}

TEST(Tween, SequencesAppendJoinInsertAndCallBack) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("o");
    std::vector<std::string> log;
    Sequence s;
    // MoveX and the joined Scale fill 0 to 0.5 s, the interval runs to 0.75 s, the callback sits
    // there and MoveY takes 0.75 to 1.0 s. Insert places MoveZ at 0.1 to 0.2 s, inside that span,
    // so the duration stays 1.0 s.
    s.Append(Tweens::MoveX(o.transform(), 1, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(o.transform(), 2, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { log.push_back("cb@" + std::to_string(Time::frameCount())); })
        .Append(Tweens::MoveY(o.transform(), 1, 0.25f).SetEase(Ease::Linear))
        .Insert(0.1f, Tweens::MoveZ(o.transform(), 5, 0.1f).SetEase(Ease::Linear));
    s->OnComplete([&] { log.push_back("done"); });
    EXPECT_NEAR(s->Duration(), 1.0f, 1e-5);
    h.frames(15);
    // At 0.25 s the first pair is half done, so the scale is 1.5 on its way from 1 to 2, while the
    // inserted move has already ended at 0.2 s.
    EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-3);
    EXPECT_NEAR(o.transform().localScale().x, 1.5f, 1e-3);
    EXPECT_NEAR(o.transform().position().z, 5.0f, 1e-3);
    h.frames(30);
    // 0.75 s times 60 is frame 45, the last one run so far. MoveY begins at that same moment, so y
    // is still 0.
    EXPECT_EQ(log, (std::vector<std::string>{"cb@45"}));
    EXPECT_NEAR(o.transform().position().y, 0.0f, 1e-3);
    h.frames(15);
    expectNear(o.transform().position(), {1, 1, 5});
    EXPECT_EQ(log.back(), "done");
    // The steps must be released along with their sequence, or they would still count as active
    // here.
    EXPECT_EQ(h.engine().tweens().activeCount(), 0u);
}

TEST(Tween, KillCompleteGotoEndAndDeadTargets) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("o");
    int done = 0;
    auto t = Tweens::MoveX(o.transform(), 10, 1).OnComplete([&] { ++done; });
    h.frames(10);
    t.Kill(); // no completion
    EXPECT_FALSE(t.valid());
    EXPECT_EQ(done, 0);
    auto u = Tweens::MoveX(o.transform(), 10, 1).OnComplete([&] { ++done; });
    // Complete acts at once, without a frame in between: it places the object at the end value and
    // fires the callback, whereas Kill above fires nothing.
    u.Complete();
    EXPECT_EQ(o.transform().position().x, 10);
    EXPECT_EQ(done, 1);
    auto g = Tweens::MoveX(o.transform(), 20, 1);
    g.GotoEnd();
    EXPECT_EQ(o.transform().position().x, 20);
    EXPECT_FALSE(g.IsPlaying());
    g.Kill();

    auto& tinted = h.scene().CreateObject("tinted").AddComponent<Tinted>();
    auto fade = Tweens::Fade(tinted, 0.0f, 1).OnComplete([&] { ++done; });
    auto move = Tweens::Move(tinted.transform(), {3, 3, 3}, 1).OnComplete([&] { ++done; });
    h.frames(10);
    EXPECT_LT(tinted.c.a, 1.0f);
    h.scene().Destroy(&tinted.gameObject());
    // 120 frames are 2 s, twice the length of either tween. One that outlived its target would
    // have completed by now and raised done above the 1 left by Complete.
    h.frames(120); // both die quietly with their target
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade.valid());
    EXPECT_FALSE(move.valid());
}

TEST(Tween, ACallbackMayDestroyTheTargetOrStartNewTweens) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("o");
    int chained = 0;
    // The callback runs inside the manager's update and starts a tween there, so the update has to
    // cope with its set of tweens growing. The inner callback then destroys the very object its
    // own tween moves.
    Tweens::MoveX(o.transform(), 1, 0.1f).OnComplete([&] {
        Tweens::MoveX(o.transform(), 2, 0.1f).OnComplete([&] {
            ++chained;
            h.scene().Destroy(&o);
        });
    });
    // The two tweens of 0.1 s take about 12 frames one after the other; the rest is margin.
    h.frames(20);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(h.scene().objectCount(), 0u);
}

TEST(Tween, JumpsRotationsBeyond360AndShakesEndWhereTheyStarted) {
    HeadlessEngine h;
    auto& j = h.scene().CreateObject("j");
    Tweens::Jump(j.transform(), {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    h.frames(15); // a quarter: top of the first jump
    // Two jumps in 1 s take 0.5 s each, so 0.25 s is the peak of the first, at height 2 with x a
    // quarter of the way to 4. At 0.5 s the object touches down between the jumps.
    expectNear(j.transform().position(), {1, 2, 0});
    h.frames(15);
    expectNear(j.transform().position(), {2, 0, 0});
    h.frames(31);
    expectNear(j.transform().position(), {4, 0, 0});

    // The anchored form arcs the same way on a UI rectangle.
    auto& u = h.scene().CreateObject("u", nullptr, true);
    u.transform().setAnchoredPosition({-40, -60});
    Tweens::AnchorJump(u.transform(), {0, 0}, 100, 1, 1).SetEase(Ease::Linear);
    h.frames(30); // halfway: the top of the one jump
    EXPECT_NEAR(u.transform().anchoredPosition().x, -20, 0.01);
    // The straight line from -60 to 0 is at -30 half way, and the arc adds its full height of 100,
    // giving 70.
    EXPECT_NEAR(u.transform().anchoredPosition().y, -30 + 100, 0.01);
    h.frames(31);
    EXPECT_EQ(u.transform().anchoredPosition(), (Vector2{0, 0}));

    auto& r = h.scene().CreateObject("r");
    // 720 degrees is the same orientation as 0, so a turn that interpolated between orientations
    // would not move at all. A quarter of 720 is 180.
    Tweens::Rotate(r.transform(), {0, 0, 720}, 1).SetEase(Ease::Linear);
    h.frames(15); // 180 degrees after a quarter: it spins, it does not take the short way
    EXPECT_NEAR(r.transform().eulerAngles().z, 180, 0.05);

    auto& s = h.scene().CreateObject("s");
    s.transform().setPosition({1, 2, 0});
    float maxOff = 0;
    // The largest offset has to be collected during the updates, because the shake ends with the
    // object back at its start.
    Tweens::ShakePosition(s.transform(), 0.5f, 0.3f, 20, 90, true).OnUpdate([&] {
        maxOff = std::max(maxOff, (s.transform().position() - Vector3{1, 2, 0}).magnitude());
    });
    h.frames(40);
    // The lower bound matters too: a shake that did nothing would pass both checks that follow.
    EXPECT_GT(maxOff, 0.05f);
    // An offset of up to 0.3 on x and on y together reaches at most 0.3 times the square root of
    // 2, about 0.424. The factor 1.42 lies just above that root.
    EXPECT_LE(maxOff, 0.3f * 1.42f);
    expectNear(s.transform().position(), {1, 2, 0});
}

TEST(Tween, UnscaledTweensRunWhileTimeStandsStill) {
    HeadlessEngine h;
    auto& a = h.scene().CreateObject("a");
    auto& b = h.scene().CreateObject("b");
    Time::setTimeScale(0);
    // With the time scale at 0 only real time advances. SetUpdate(true) makes this tween follow
    // it, so 40 frames carry it past its 0.5 s while the other one never leaves 0.
    Tweens::MoveX(a.transform(), 1, 0.5f).SetUpdate(true);
    Tweens::MoveX(b.transform(), 1, 0.5f);
    h.frames(40);
    EXPECT_EQ(a.transform().position().x, 1);
    EXPECT_EQ(b.transform().position().x, 0);
}

// The pool is filled over the frames after the first: the first frame makes only the tweens it uses, and a
// few frames later the whole capacity stands ready, each with room for a sequence's steps.
TEST(Tween, PoolFillsUpAfterTheFirstFrameAndThenMakesNoMore) {
    TweenManager m(40, 10);
    EXPECT_EQ(m.pooledCount(), 0u);
    Tween& first = m.create(true);
    EXPECT_GE(first.items.capacity(), 16u);
    m.update(1 / 60.0f, 1 / 60.0f); // the first frame adds nothing
    EXPECT_EQ(m.pooledCount(), 1u);
    for (int i = 0; i < 3; ++i)
        m.update(1 / 60.0f, 1 / 60.0f);
    EXPECT_EQ(m.pooledCount(), 50u);
    // Gives back the first tween. If it were still in use, the 50 tweens created below would need
    // a 51st.
    m.killAll();
    std::vector<Tween*> made;
    for (int i = 0; i < 50; ++i) {
        made.push_back(&m.create(i % 2 == 0));
        EXPECT_GE(made.back()->items.capacity(), 16u) << i;
    }
    EXPECT_EQ(m.pooledCount(), 50u);
    // Fifty different addresses show that no tween is handed out twice while it is in use.
    EXPECT_EQ(std::set<Tween*>(made.begin(), made.end()).size(), 50u);
    m.create(); // past the capacity the pool still grows
    EXPECT_EQ(m.pooledCount(), 51u);
}

// While nothing is drawn, a move nobody reads leaves its placement pending and writes it when read,
// and its clock sleeps until the frame it ends a loop: what is read, when the tween ends and where a
// killed or replaced one leaves its object are the same as when it places every frame.
TEST(Tween, AnUnseenMoveIsPlacedWhenReadAsIfEveryFrame) {
    struct Case {
        const char* name;
        bool ui;
        int readEvery; // 0: read at the end only
        // These are frame numbers at which the step happens. The frame counter starts at 0, so -1
        // never matches and leaves the step out.
        int killAt, replaceAt, gotoAt;
        int pauseAt = -1, playAt = -1, slowAt = -1;
        bool readClock = false, readInCallback = false;
        int destroyAt = -1; // the swinging object, while its tween sleeps
    };
    const Case cases[] = {
        {"read every frame", false, 1, -1, -1, -1},
        {"read now and then", false, 7, -1, -1, -1},
        {"never read", false, 0, -1, -1, -1},
        {"killed", false, 0, 20, -1, -1},
        {"replaced", false, 5, -1, 20, -1},
        {"sent to a time", false, 3, -1, -1, 25},
        {"a UI object read now and then", true, 7, -1, -1, -1},
        {"paused and played again", false, 0, -1, -1, -1, 9, 31},
        {"slowed down", false, 11, -1, -1, -1, -1, -1, 14},
        {"its clock read", false, 0, -1, -1, -1, -1, -1, -1, true},
        {"read by another tween's end", false, 0, -1, -1, -1, -1, -1, -1, false, true},
        {"its object destroyed", false, 0, -1, -1, -1, -1, -1, -1, false, false, 22},
    };
    // reads holds positions, clock values and activity flags in the order they were taken, the
    // last two stored in x alone. Both runs must push in the same order for the comparison to mean
    // anything.
    struct Seen {
        std::vector<Vector3> reads;
        int completedAt = -1;
        Vector3 end;
    };
    auto play = [](const Case& c, bool drawn) {
        RenderSystem::setVisibilityOnly(!drawn);
        Seen seen;
        {
            // The block ends the engine before the static switches are put back, while seen lives
            // outside it because the callbacks write to it.
            HeadlessEngine h;
            auto& canvas = h.scene().CreateObject("canvas", nullptr, true);
            canvas.transform().setParentRectSizeOverride({1080, 1920});
            auto& o = h.scene().CreateObject("o", c.ui ? &canvas : nullptr, c.ui);
            o.transform().setLocalPosition({10, 20, 0});
            int frame = 0;
            TweenHandle t =
                Tweens::LocalMoveY(o.transform(), 70, 0.75f).OnComplete([&] { seen.completedAt = frame; });
            Tweens::LocalJump(o.transform(), {40, 20, 0}, 30, 1, 0.6f);
            // One that loops for ever, on an object of its own, read now and then.
            auto& swing = h.scene().CreateObject("swing");
            TweenHandle swinging =
                Tweens::LocalMoveX(swing.transform(), 5, 0.3f).SetLoops(-1, LoopType::Yoyo);
            // 0.41 s is 24.6 frames, so this fires in the 25th. The jump ends at the 36th, the
            // move at the 45th and the swing turns every 18.
            if (c.readInCallback) // ends at a frame the others sleep through
                Tweens::Delay(0.41f, &o).OnComplete(
                    [&] { seen.reads.push_back(o.transform().localPosition()); });
            // The frame runs first and the steps follow, so a step at frame 20 acts on the state
            // after 21 updates and shapes the movement from the next one on.
            for (; frame < 60; ++frame) {
                h.frames(1);
                if (frame == c.killAt) t.Kill();
                if (frame == c.replaceAt) Tweens::LocalMoveX(o.transform(), -30, 0.4f);
                // Setting the clock back to 0.2 s leaves 0.55 s, or 33 frames, so the move still
                // completes within the 60 frames.
                if (frame == c.gotoAt) t.Goto(0.2f, true);
                // The pause lasts 22 frames, so the 45-frame move cannot finish within the loop
                // and completedAt stays -1 in both runs.
                if (frame == c.pauseAt) t.Pause(), swinging.Pause(); // the swing pauses asleep
                if (frame == c.playAt) t.Play(), swinging.Play();
                if (frame == c.slowAt) Time::setTimeScale(0.5f);
                if (c.readClock && frame % 6 == 0) seen.reads.push_back({t.Elapsed(), 0, 0});
                if (c.readEvery > 0 && frame % c.readEvery == 0)
                    seen.reads.push_back(o.transform().localPosition());
                if (frame == c.destroyAt) h.scene().Destroy(&swing);
                // swing refers to a destroyed object from this frame on, so only the handle may be
                // asked; the other branch must not be reached again.
                if (c.destroyAt >= 0 && frame >= c.destroyAt) // its tween ends in the first update after
                    seen.reads.push_back({swinging.IsActive() ? 1.0f : 0.0f, 0, 0});
                else if (frame % 13 == 0)
                    seen.reads.push_back(swing.transform().localPosition());
            }
            seen.end = o.transform().localPosition();
        }
        Time::setTimeScale(1);
        RenderSystem::setVisibilityOnly(false);
        return seen;
    };
    for (const Case& c : cases) {
        const Seen drawn = play(c, true), unseen = play(c, false);
        // The loop below indexes both records by the size of the first, so a difference in length
        // has to stop the test here.
        ASSERT_EQ(drawn.reads.size(), unseen.reads.size()) << c.name;
        for (size_t i = 0; i < drawn.reads.size(); ++i) {
            // The comparison is exact: a placement written late has to give the same float as one
            // written every frame.
            EXPECT_EQ(drawn.reads[i].x, unseen.reads[i].x) << c.name << " read " << i;
            EXPECT_EQ(drawn.reads[i].y, unseen.reads[i].y) << c.name << " read " << i;
        }
        EXPECT_EQ(drawn.completedAt, unseen.completedAt) << c.name;
        EXPECT_EQ(drawn.end.x, unseen.end.x) << c.name;
        EXPECT_EQ(drawn.end.y, unseen.end.y) << c.name;
    }
}

// A soul's jump and its animator's turn are both left pending on the same object while nothing is
// drawn (one holds the position, the other the rotation): what is read is what every frame would give.
TEST(Tween, AJumpAndAnAnimatorsTurnArePendingSideBySide) {
    auto play = [](bool drawn, bool& bothPending) {
        RenderSystem::setVisibilityOnly(!drawn);
        std::vector<float> seen;
        {
            HeadlessEngine h;
            auto& o = h.scene().CreateObject("soul");
            auto& arm = h.scene().CreateObject("arm", &o); // its place needs the soul's whole placement
            arm.transform().setLocalPosition({10, 0, 0});
            auto turn = std::make_shared<AnimationClip>("attack");
            turn->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.06f, 20}, {0.2f, 0}});
            auto still = std::make_shared<AnimationClip>("idle", true);
            still->addCurve("", AnimProperty::RotationZ, {{0, 0}, {1, 0}});
            auto ac = std::make_shared<AnimatorController>();
            ac->addState("normal", still);
            ac->addState("attack", turn);
            ac->addTransition("Any", "attack", "ATTACK");
            ac->addExitTransition("attack", "normal");
            auto& anim = o.AddComponent<Animator>();
            anim.controller = ac;
            h.frames(5); // the animator falls asleep
            Tweens::LocalJump(o.transform(), {40, 20, 0}, 30, 1, 0.6f);
            for (int f = 0; f < 50; ++f) {
                // The trigger is set before the frame runs. The attack clip lasts 0.2 s, or 12
                // frames, so the check at f == 20 falls inside the turn and also inside the
                // 36-frame jump.
                if (f == 12) anim.SetTrigger("ATTACK");
                h.frames(1);
                // Reading a placement writes it out, so the check sits in a round without reads;
                // the last one was at f == 19, a frame earlier.
                if (f == 20)
                    bothPending = o.transform().lazyWriter(Transform::kPosition) &&
                                  o.transform().lazyWriter(Transform::kRotation);
                if (f % 4 == 1) {
                    const Vector3 a = arm.transform().position();
                    seen.insert(seen.end(), {a.x, a.y});
                } else if (f % 4 == 3) {
                    const Vector3 p = o.transform().localPosition();
                    seen.insert(seen.end(), {p.x, p.y, o.transform().localEulerAngles().z});
                }
            }
        }
        RenderSystem::setVisibilityOnly(false);
        return seen;
    };
    bool pendingDrawn = false, pendingUnseen = false;
    const auto drawn = play(true, pendingDrawn), unseen = play(false, pendingUnseen);
    // The drawn run is the reference. If it left placements pending as well, the comparison would
    // only set the lazy path against itself.
    EXPECT_FALSE(pendingDrawn);
    EXPECT_TRUE(pendingUnseen);
    EXPECT_EQ(drawn, unseen);
}

// Long tweens under odd steps: a sleeping clock counts many frames at once, and its sums must be those
// of one frame at a time, as its clock passes 1, 2, 4, 8 and 16 seconds and the step changes.
TEST(Tween, LongUnseenTweensKeepTheirClocksToTheBit) {
    auto play = [](bool drawn) {
        RenderSystem::setVisibilityOnly(!drawn);
        std::vector<float> seen;
        {
            HeadlessEngine h;
            std::vector<GameObject*> objects;
            std::vector<TweenHandle> tweens;
            // The lengths run from 3 frames at normal speed, which wraps many times, up to 70 s.
            // The scales below add up to about 78 s of game time over 4800 frames, so even the
            // longest tween passes the end of a loop.
            const float lengths[] = {0.05f, 1.7f, 9.3f, 33.0f, 70.0f};
            for (float len : lengths) {
                auto& o = h.scene().CreateObject("o");
                objects.push_back(&o);
                tweens.push_back(Tweens::LocalMoveX(o.transform(), 100, len).SetLoops(-1, LoopType::Restart));
            }
            const float scales[] = {1, 0.37f, 1 / 7.0f, 3.3f, 1 / 61.0f, 0.999f};
            for (int f = 0; f < 4800; ++f) {
                if (f % 700 == 0) Time::setTimeScale(scales[(f / 700) % 6]);
                h.frames(1);
                // Reads are rare so that clocks can sleep for long stretches, and since 397 shares
                // no factor with 700 they fall at varying distances from the scale changes.
                if (f % 397 == 0)
                    for (size_t i = 0; i < objects.size(); ++i)
                        seen.insert(seen.end(),
                                    {objects[i]->transform().localPosition().x, tweens[i].Elapsed()});
            }
            for (auto& t : tweens)
                seen.push_back(t.Elapsed());
        }
        Time::setTimeScale(1);
        RenderSystem::setVisibilityOnly(false);
        return seen;
    };
    const auto drawn = play(true), unseen = play(false);
    ASSERT_EQ(drawn.size(), unseen.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], unseen[i]) << "value " << i;
}
