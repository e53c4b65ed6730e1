/*
 * Runs a MoveObject on the headless engine and checks the course of its drift, its timed stop and
 * the animation that follows. Floating builds the object while it is inactive and activates it
 * last, so the component starts with its position, picture and events in place. The tests then
 * step the engine and read the object's local position. Heights come from the random source, and
 * the animation's events call back into MoveObject.
 */
#include "gacha/MoveObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/HeadlessEngine.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// A floating object as the show's effects carry it: a picture child named "Sprite" and an animation whose
// "PLAY" state calls ChangeSprite half way and AnimationEndOpen at its end.
struct Floating {
    HeadlessEngine h;
    GameObject* o = nullptr;
    MoveObject* m = nullptr;
    SpriteRenderer* picture = nullptr;

    explicit Floating(Vector3 at = {0.5f, 2, 3}) {
        o = &h.scene().CreateObject("Capsule");
        o->SetActive(false);
        o->transform().setLocalPosition(at);
        picture = &h.scene().CreateObject("Sprite", o).AddComponent<SpriteRenderer>();
        auto clip = std::make_shared<AnimationClip>("open");
        // The curve's last key and the last event both lie at 0.5 s, so the clip runs through to
        // AnimationEndOpen.
        clip->addCurve("", AnimProperty::ScaleX, {{0, 1}, {0.5f, 1.2f}});
        clip->addEvent(0.2f, "ChangeSprite").addEvent(0.5f, "AnimationEndOpen");
        auto ac = std::make_shared<AnimatorController>();
        ac->addState("idle");
        ac->addState("open", clip);
        ac->addTransition("Any", "open", "PLAY");
        auto& anim = o->AddComponent<Animator>();
        anim.controller = ac;
        m = &o->AddComponent<MoveObject>();
        anim.bindEvent("ChangeSprite", *m, &MoveObject::ChangeSprite);
        anim.bindEvent("AnimationEndOpen", *m, &MoveObject::AnimationEndOpen);
        o->SetActive(true);
    }
    Vector3 at() const { return o->transform().localPosition(); }
};
} // namespace

TEST(MoveObject, DriftsUpAndDownAroundWhereItWasActivated) {
    Floating f;
    EXPECT_EQ(f.m->x, 0.5f);
    EXPECT_EQ(f.m->y, 2);
    float lo = 2, hi = 2;
    bool wentUp = false, cameBack = false;
    for (int i = 0; i < 6 * 60; ++i) {
        f.h.frames(1);
        const float y = f.at().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        wentUp = wentUp || y > 2.04f;
        // cameBack counts only once wentUp holds, so a drift that began downward and then merely
        // rose would fail.
        cameBack = cameBack || (wentUp && y < 1.96f);
        EXPECT_EQ(f.at().x, 0.5f);
        EXPECT_EQ(f.at().z, 3);
    }
    EXPECT_TRUE(wentUp);
    EXPECT_TRUE(cameBack) << "up first, then down below the resting height";
    EXPECT_GE(lo, 2 - 0.1f - 1e-4f);
    EXPECT_LE(hi, 2 + 0.1f + 1e-4f);
}

TEST(MoveObject, EachHalfOfTheDriftTakesOneSecondAtAnEvenPace) {
    Floating f;
    auto scripted = std::make_unique<ScriptedRandom>();
    scripted->pushFloat(0.08f);
    scripted->pushFloat(0.06f);
    Random::setSource(std::move(scripted));
    // Activation has already begun a drift with a height from the earlier source. It is ended
    // before any frame moves the object, so the next drift starts at 2 and takes the scripted
    // values: 2.04 at half a second, 2.08 at one, 1.94 at two.
    f.m->tweener.Kill(false);
    f.m->NextAnimUP();
    f.h.seconds(0.5f);
    EXPECT_NEAR(f.at().y, 2.04f, 1e-3f);
    f.h.seconds(0.5f);
    EXPECT_NEAR(f.at().y, 2.08f, 1e-3f);
    f.h.seconds(1);
    EXPECT_NEAR(f.at().y, 1.94f, 1e-3f);
}

TEST(MoveObject, HidingItStopsTheDriftAndPutsItBackAtRest) {
    Floating f;
    f.h.seconds(0.7f);
    f.o->SetActive(false);
    // Read with no frame in between: deactivation itself must restore the height, because the next
    // activation takes the current one as its resting height.
    EXPECT_EQ(f.at().y, 2);
    f.h.seconds(2);
    EXPECT_EQ(f.at().y, 2) << "no drift while hidden";
    f.o->SetActive(true);
    EXPECT_EQ(f.m->y, 2) << "it rests where it did, not where a drift left it";
    f.h.seconds(3);
    EXPECT_LE(std::abs(f.at().y - 2), 0.1f + 1e-4f);
}

TEST(MoveObject, AtTheEndOfItsTimeItStopsAndPlaysItsAnimation) {
    Floating f;
    auto inside = std::make_shared<Sprite>();
    f.m->setAnimationEndProcess(1.5f, inside);
    EXPECT_EQ(f.m->sprite, inside);
    auto star = &f.h.scene().CreateObject("Star");
    star->transform().setLocalPosition({9, 9, 9});
    f.m->setRareStar(*star);
    EXPECT_EQ(star->parent(), f.o);
    EXPECT_EQ(star->transform().localPosition(), (Vector3{0, -0.4f, 0}));
    EXPECT_FALSE(star->activeSelf());

    f.h.seconds(1.4f);
    EXPECT_TRUE(f.m->tweener.IsPlaying());
    auto& anim = *f.o->GetComponent<Animator>();
    EXPECT_TRUE(anim.isInState("idle"));
    LogCapture log;
    // 1.4 s plus 0.15 s passes the limit of 1.5 s, so PLAY has just fired. The clip's events
    // follow 0.2 s and 0.5 s later, near 1.7 s and 2.0 s, so the picture is read at 1.85 s and the
    // star at 2.15 s.
    f.h.seconds(0.15f);
    EXPECT_FALSE(f.m->tweener.IsActive());
    EXPECT_EQ(f.at(), (Vector3{0.5f, 2, 3}));
    EXPECT_TRUE(anim.isInState("open"));
    EXPECT_NE(f.picture->sprite, inside);
    f.h.seconds(0.3f);
    EXPECT_EQ(f.picture->sprite, inside);
    EXPECT_FALSE(star->activeSelf());
    f.h.seconds(0.3f);
    EXPECT_TRUE(log.contains("open"));
    EXPECT_TRUE(star->activeSelf());
    EXPECT_EQ(f.at(), (Vector3{0.5f, 2, 3})) << "it drifts no more";
}
