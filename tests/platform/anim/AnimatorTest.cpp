#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/HeadlessEngine.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The hero's controller: idle by default; triggers into attack (which returns by itself), damage, down.
std::shared_ptr<AnimatorController> heroController() {
    auto c = std::make_shared<AnimatorController>();
    auto idle = std::make_shared<AnimationClip>("normal", true);
    idle->addCurve("", AnimProperty::PositionY, {{0, 0}, {0.5f, 0.2f}, {1, 0}});
    auto attack = std::make_shared<AnimationClip>("attack");
    attack->addCurve("", AnimProperty::PositionX, {{0, 0}, {0.25f, 1}, {0.5f, 0}});
    auto down = std::make_shared<AnimationClip>("down");
    down->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.3f, 90}});
    down->addCurve("", AnimProperty::ColorA, {{0, 1}, {0.3f, 0.5f}});
    c->addState("normal", idle);
    c->addState("attack", attack);
    c->addState("down", down);
    c->addTransition("Any", "normal", "NORMAL");
    c->addTransition("normal", "attack", "ATTACK");
    c->addExitTransition("attack", "normal");
    c->addTransition("Any", "down", "DOWN");
    return c;
}

struct Cutin : Component {
    std::vector<std::string>* log;
    explicit Cutin(std::vector<std::string>* l) : log(l) {}
    void faceAnim() { log->push_back("face@" + std::to_string(Time::frameCount())); }
    void endEffect() {
        log->push_back("end");
        gameObject().SetActive(false);
    }
};
} // namespace

TEST(Animator, TriggersMoveBetweenStatesAndTheCurrentStateIsKnownByName) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("hero");
    o.AddComponent<SpriteRenderer>();
    auto& a = o.AddComponent<Animator>();
    a.controller = heroController();
    a.Play("normal");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("normal"));

    a.SetTrigger("ATTACK");
    h.frames(1);
    EXPECT_EQ(a.currentName(), "attack");
    h.seconds(0.25f);
    EXPECT_NEAR(o.transform().localPosition().x, 1, 0.08f);
    h.seconds(0.4f); // the attack clip ends and returns by exit time
    EXPECT_EQ(a.currentName(), "normal");

    a.SetTrigger("DOWN");
    h.seconds(0.5f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("down"));
    EXPECT_NEAR(o.transform().localEulerAngles().z, 90, 0.01f);
    EXPECT_NEAR(o.GetComponent<SpriteRenderer>()->color().a, 0.5f, 1e-4f);
    // "DOWN" again while already down is used up and does not restart the fall.
    a.SetTrigger("DOWN");
    h.frames(1);
    EXPECT_FALSE(a.isTriggerSet("DOWN"));
    EXPECT_NEAR(o.transform().localEulerAngles().z, 90, 0.01f);
}

TEST(Animator, ATriggerWithNoTransitionFromTheStateWaitsUntilOneTakesIt) {
    HeadlessEngine h;
    auto& a = h.scene().CreateObject("hero").AddComponent<Animator>();
    a.controller = heroController();
    a.Play("down");
    a.SetTrigger("ATTACK"); // no attack from down
    h.frames(3);
    EXPECT_EQ(a.currentName(), "down");
    a.SetTrigger("NORMAL");
    h.frames(1);
    EXPECT_EQ(a.currentName(), "normal");
    h.frames(1);
    EXPECT_EQ(a.currentName(), "attack"); // the waiting trigger is taken now
}

// The second look at the transitions in a frame sees what the clip's events changed: a trigger set,
// or a transition added to the shared controller.
TEST(Animator, WhatAClipEventChangesIsTakenTheSameFrame) {
    using Change = std::function<void(Animator&, AnimatorController&)>;
    const std::vector<std::pair<const char*, Change>> cases{
        {"trigger", [](Animator& a, AnimatorController&) { a.SetTrigger("ATTACK"); }},
        {"new transition",
         [](Animator&, AnimatorController& c) { c.addExitTransition("normal", "attack", 0); }},
    };
    for (auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        HeadlessEngine h;
        auto idle = std::make_shared<AnimationClip>("normal", true);
        idle->addCurve("", AnimProperty::PositionY, {{0, 0}, {1, 0}});
        idle->addEvent(0.1f, "swing");
        auto c = std::make_shared<AnimatorController>();
        c->addState("normal", idle);
        c->addState("attack", std::make_shared<AnimationClip>("attack"));
        c->addTransition("normal", "attack", "ATTACK");
        auto& a = h.scene().CreateObject("hero").AddComponent<Animator>();
        a.controller = c;
        bool fired = false;
        a.bindEvent("swing", [&, change = change] {
            fired = true;
            change(a, *c);
        });
        for (int i = 0; i < 60 && !fired; ++i)
            h.frames(1);
        ASSERT_TRUE(fired);
        EXPECT_EQ(a.currentName(), "attack");
    }
}

TEST(Animator, ClipEventsCallTheBoundHandlersAtTheirMoments) {
    HeadlessEngine h;
    std::vector<std::string> log;
    auto& o = h.scene().CreateObject("cutin");
    auto& cut = o.AddComponent<Cutin>(&log);
    auto clip = std::make_shared<AnimationClip>("cutin");
    clip->addCurve("", AnimProperty::ScaleX, {{0, 1}, {1, 1}});
    clip->addEvent(0.5f, "faceAnim").addEvent(1.0f, "endEffect").addEvent(0.7f, "unbound");
    auto c = std::make_shared<AnimatorController>();
    c->addState("play", clip);
    auto& a = o.AddComponent<Animator>();
    a.controller = c;
    a.bindEvent("faceAnim", cut, &Cutin::faceAnim);
    a.bindEvent("endEffect", cut, &Cutin::endEffect);
    a.Play("play");
    LogCapture capture;
    h.seconds(1.2f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "face@30"); // 0.5 s at 60 frames a second
    EXPECT_EQ(log[1], "end");
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(capture.count("\"unbound\""), 1);

    // Shown again, it plays from the start (a pooled cut-in plays every time).
    log.clear();
    o.SetActive(true);
    h.seconds(1.2f);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Animator, SpriteKeysSwapThePictureAndLoopingClipsWrap) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("blink");
    auto& sr = o.AddComponent<SpriteRenderer>();
    auto s0 = std::make_shared<Sprite>(), s1 = std::make_shared<Sprite>();
    auto clip = std::make_shared<AnimationClip>("blink", true);
    clip->addSprites("", {{0, s0}, {0.5f, s1}, {1, s0}});
    auto c = std::make_shared<AnimatorController>();
    c->addState("blink", clip);
    auto& a = o.AddComponent<Animator>();
    a.controller = c;
    a.Play("blink");
    h.seconds(0.6f);
    EXPECT_EQ(sr.sprite, s1);
    h.seconds(0.5f);
    EXPECT_EQ(sr.sprite, s0);
    EXPECT_GT(a.GetCurrentAnimatorStateInfo().normalizedTime, 1);
}

// After a week of one looping state the clip still steps every frame as on the first day.
TEST(Animator, AWeekIntoALoopingStateItsFramesStillStep) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("idle");
    auto& sr = o.AddComponent<SpriteRenderer>();
    auto s0 = std::make_shared<Sprite>(), s1 = std::make_shared<Sprite>();
    auto clip = std::make_shared<AnimationClip>("idle", true);
    clip->addSprites("", {{0, s0}, {0.25f, s1}, {0.5f, s0}}); // a picture change every quarter second
    auto c = std::make_shared<AnimatorController>();
    c->addState("idle", clip);
    o.AddComponent<Animator>().controller = c;
    Time::setTimeScale(36000); // ten game hours a real second: a week in 1008 frames
    h.frames(1008);
    Time::setTimeScale(1);
    int changes = 0;
    auto last = sr.sprite;
    for (int k = 0; k < 120; ++k) { // two seconds
        h.frames(1);
        changes += sr.sprite != last;
        last = sr.sprite;
    }
    EXPECT_EQ(changes, 8);
}

// A clip remembers where each track stood for its player; any order of times (on, back, a jump past the
// end, before the start) gives what a search from the first key gives.
TEST(AnimationClip, ACursorFindsTheSameKeysAsASearchFromTheStart) {
    const std::vector<AnimationClip::Key> keys{{0, 1}, {0.1f, 4}, {0.1f, 6}, {0.3f, -2}, {0.7f, 3}};
    uint32_t cursor = 0;
    for (float t :
         {-1.0f, 0.0f, 0.05f, 0.1f, 0.2f, 0.3f, 0.69f, 0.7f, 5.0f, 0.15f, 0.0f, 0.71f, 0.3f, 0.29f}) {
        for (bool stepped : {false, true}) {
            uint32_t c = cursor;
            EXPECT_EQ(AnimationClip::evaluate(keys, t, stepped, c), AnimationClip::evaluate(keys, t, stepped))
                << "t " << t << (stepped ? " stepped" : "");
            if (stepped) cursor = c;
        }
    }

    HeadlessEngine h;
    auto& o = h.scene().CreateObject("flip");
    auto& sr = o.AddComponent<SpriteRenderer>();
    std::vector<std::shared_ptr<Sprite>> s;
    for (int i = 0; i < 4; ++i)
        s.push_back(std::make_shared<Sprite>());
    AnimationClip clip("flip", true);
    clip.addSprites("", {{0, s[0]}, {0.25f, s[1]}, {0.5f, s[2]}, {0.75f, s[3]}});
    AnimationClip::Cursor kept;
    for (float t : {0.0f, 0.3f, 0.6f, 0.8f, 0.1f, 0.76f, 0.2f, 0.5f}) {
        clip.sample(o, t, kept);
        auto withCursor = sr.sprite;
        clip.sample(o, t);
        EXPECT_EQ(withCursor, sr.sprite) << "t " << t;
    }
    // Another hand changed the picture between keys: the next frame puts the clip's back.
    sr.sprite = s[0];
    clip.sample(o, 0.52f, kept);
    EXPECT_EQ(sr.sprite, s[2]);
}

// Laps are counted rather than divided out, and a looping clip shows the exact remainder fmod gives, from
// the first frames to a month of play.
TEST(Animator, ALoopingClipShowsTheRemainderOfItsLapsAtAnyAge) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("idle");
    const std::vector<AnimationClip::Key> keys{{0, 0}, {1.3f, 1.3f}}; // x follows the shown time
    auto clip = std::make_shared<AnimationClip>("idle", true);
    clip->addCurve("", AnimProperty::PositionX, keys);
    auto c = std::make_shared<AnimatorController>();
    c->addState("idle", clip);
    auto& a = o.AddComponent<Animator>();
    a.controller = c;
    const double len = 1.3f;
    double time = 0;
    for (float dt : {0.0f, 0.5f, 0.9f, 1.0f, 2.7f, 1.3f, 3600.0f, 0.01f, 86400.0f * 30, 1.0f / 60, 7.0f}) {
        a.advance(dt);
        time += static_cast<double>(dt);
        const double want = time < len ? time : std::fmod(time, len);
        EXPECT_EQ(o.transform().localPosition().x,
                  AnimationClip::evaluate(keys, static_cast<float>(want), false))
            << "at " << time;
    }
}
