// In a run that draws nothing, animators and looping sheets sleep and work their skipped frames out when
// asked. Each case plays the same frames twice, drawn (everything runs every frame) and not drawn (they
// sleep), and what game code reads along the way and at the end must be the same to the bit.
#include "effects/SpriteSheetPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/HeadlessEngine.h"
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::vector<std::shared_ptr<Sprite>> pictures(const std::string& name, int n) {
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(std::make_shared<Sprite>());
        out.back()->name = name + std::to_string(i);
    }
    return out;
}

// A soul's controller: an idle picture loop, and an attack that turns the figure and leaves on its end.
std::shared_ptr<AnimatorController> soulController(const std::vector<std::shared_ptr<Sprite>>& idle) {
    auto loop = std::make_shared<AnimationClip>("idle", true);
    loop->addSprites("", {{0, idle[0]}, {0.3f, idle[1]}, {0.6f, idle[2]}, {0.9f, idle[0]}});
    auto attack = std::make_shared<AnimationClip>("attack");
    attack->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.06f, 20}, {0.2f, 0}});
    auto ac = std::make_shared<AnimatorController>();
    ac->addState("normal", loop);
    ac->addState("attack", attack);
    ac->addTransition("Any", "attack", "ATTACK");
    ac->addExitTransition("attack", "normal");
    return ac;
}

std::string bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    std::ostringstream s;
    s << f << "#" << std::hex << u;
    return s.str();
}

// Reads the animator's state in its after-update, before or after the animator's own (by creation order).
class StateReader : public Component {
public:
    Animator* animator = nullptr;
    std::vector<std::string>* log = nullptr;
    const char* tag = "";
    int every = 0;          // frames between reads
    int64_t triggerAt = -1; // sets the trigger from its update at this frame

protected:
    void Update() override {
        if (Time::frameCount() == triggerAt) animator->SetTrigger("ATTACK");
    }
    void LateUpdate() override {
        if (every <= 0 || Time::frameCount() % every != 0) return;
        const auto info = animator->GetCurrentAnimatorStateInfo();
        log->push_back(std::string(tag) + " " + std::to_string(Time::frameCount()) + " " + info.name + " " +
                       bits(info.normalizedTime));
    }
};

struct Case {
    const char* what;
    int frames;
    std::vector<int> triggers;    // frames before which the trigger is set from outside the frame
    int64_t triggerInUpdate = -1; // frame whose update sets the trigger
    int readEvery = 0;            // the readers' period (0: none)
    int slowAt = -1;              // frame before which the game slows to half speed
    int drawnFrom = -1;           // frame before which the not-drawn run starts drawing
};

struct Seen {
    std::vector<std::string> log;
    bool animatorSlept = false, sheetSlept = false, onceSlept = false;
};

Seen play(const Case& c, bool drawn) {
    RenderSystem::setVisibilityOnly(!drawn);
    Seen seen;
    {
        HeadlessEngine h;
        Time::setTimeScale(1);
        Scene& scene = h.scene();
        auto idle = pictures("idle", 3);
        auto& early = scene.CreateObject("early").AddComponent<StateReader>();
        auto& soul = scene.CreateObject("soul");
        auto& sr = soul.AddComponent<SpriteRenderer>();
        auto& anim = soul.AddComponent<Animator>();
        anim.controller = soulController(idle);
        auto& late = scene.CreateObject("late").AddComponent<StateReader>();
        for (auto* r : {&early, &late}) {
            r->animator = &anim;
            r->log = &seen.log;
            r->every = c.readEvery;
        }
        early.tag = "early";
        late.tag = "late";
        late.triggerAt = c.triggerInUpdate;

        auto& ball = scene.CreateObject("ball");
        auto& ballSr = ball.AddComponent<SpriteRenderer>();
        auto& sheet = ball.AddComponent<SpriteSheetPlayer>();
        sheet.frames = pictures("ball", 5);
        sheet.fps = 14;
        sheet.loop = true;
        auto& hit = scene.CreateObject("hit");
        auto& hitSr = hit.AddComponent<SpriteRenderer>();
        auto& once = hit.AddComponent<SpriteSheetPlayer>();
        once.frames = pictures("hit", 7);
        once.fps = 12;

        int64_t hitEnded = -1;
        for (int f = 0; f < c.frames; ++f) {
            if (f == c.slowAt) Time::setTimeScale(0.5f);
            if (f == c.drawnFrom) RenderSystem::setVisibilityOnly(false);
            for (int t : c.triggers)
                if (t == f) anim.SetTrigger("ATTACK");
            h.frames(1);
            if (c.readEvery > 0 && f % 3 == 0) {
                // The turn read straight from the placement, before anything asks the animator; the
                // soul's own position does not depend on it.
                const float z = soul.transform().eulerAngles().z;
                const Vector3 at = soul.transform().position();
                seen.log.push_back("turn read " + std::to_string(f) + " " + bits(z) + " " + bits(at.x));
            }
            seen.animatorSlept |= anim.asleep();
            seen.sheetSlept |= sheet.asleep();
            seen.onceSlept |= once.asleep();
            if (hitEnded < 0 && !hit.activeSelf()) hitEnded = Time::frameCount();
            if (f % 17 == 0)
                seen.log.push_back("sheet " + std::to_string(f) + " " + std::to_string(sheet.frame()));
        }
        // What game code (or the window, drawing again) reads at the end.
        const auto info = anim.GetCurrentAnimatorStateInfo();
        seen.log.push_back("state " + info.name + " " + bits(info.normalizedTime) + " trigger " +
                           std::to_string(anim.isTriggerSet("ATTACK")));
        const Quaternion q = soul.transform().localRotation();
        seen.log.push_back("turn " + bits(q.x) + " " + bits(q.y) + " " + bits(q.z) + " " + bits(q.w));
        seen.log.push_back("soul picture " + (sr.sprite ? sr.sprite->name : std::string("none")));
        const int ballFrame = sheet.frame(); // asked first: then the picture is the one it shows
        seen.log.push_back("ball frame " + std::to_string(ballFrame) + " picture " +
                           (ballSr.sprite ? ballSr.sprite->name : std::string("none")));
        ball.SetActive(false); // switched off: the frame it had then is the one it keeps
        const int offFrame = sheet.frame();
        seen.log.push_back("ball off " + std::to_string(offFrame) + " " +
                           (ballSr.sprite ? ballSr.sprite->name : std::string("none")));
        seen.log.push_back("hit ended " + std::to_string(hitEnded) + " picture " +
                           (hitSr.sprite ? hitSr.sprite->name : std::string("none")));
    }
    Time::setTimeScale(1);
    RenderSystem::setVisibilityOnly(false);
    return seen;
}
} // namespace

TEST(SleepingAnimation, WhatIsReadIsWhatEveryFrameWouldHaveMade) {
    const std::vector<Case> cases{
        {"mid-clip", 19, {}, -1, 0, -1, -1},
        {"across many laps", 400, {}, -1, 0, -1, -1},
        {"a trigger, the attack and its exit", 90, {30}, -1, 0, -1, -1},
        {"a trigger set from an update, read before and after the animator", 90, {}, 41, 1, -1, -1},
        {"triggers during the attack and read on the way", 200, {10, 14, 60, 61, 150}, 100, 7, -1, -1},
        {"the game slows while they sleep", 300, {120}, -1, 0, 50, -1},
        {"drawn again half-way", 240, {100, 200}, -1, 5, -1, 130},
        {"an attack cut off as the run ends", 35, {30}, -1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen drawn = play(c, true), unseen = play(c, false);
        ASSERT_EQ(drawn.log.size(), unseen.log.size());
        for (size_t i = 0; i < drawn.log.size(); ++i)
            ASSERT_EQ(drawn.log[i], unseen.log[i]) << "line " << i;
        // The window runs them every frame; a run that draws nothing lets them sleep, but not a sheet that
        // plays once (it hands its effect back on time).
        EXPECT_FALSE(drawn.animatorSlept || drawn.sheetSlept || drawn.onceSlept);
        EXPECT_TRUE(unseen.animatorSlept);
        EXPECT_TRUE(unseen.sheetSlept);
        EXPECT_FALSE(unseen.onceSlept);
    }
}

// An animator whose clip calls game code keeps running every frame, so its events come on time.
TEST(SleepingAnimation, AnAnimatorWithEventsStaysAwake) {
    RenderSystem::setVisibilityOnly(true);
    {
        HeadlessEngine h;
        auto& o = h.scene().CreateObject("cutin");
        auto& anim = o.AddComponent<Animator>();
        auto clip = std::make_shared<AnimationClip>("cut", true);
        clip->addCurve("", AnimProperty::ScaleX, {{0, 1}, {0.5f, 2}});
        clip->addEvent(0.25f, "faceAnim");
        auto ac = std::make_shared<AnimatorController>();
        ac->addState("cut", clip);
        anim.controller = ac;
        std::vector<int64_t> fired;
        anim.bindEvent("faceAnim", [&] { fired.push_back(Time::frameCount()); });
        h.frames(40);
        EXPECT_FALSE(anim.asleep());
        ASSERT_EQ(fired.size(), 1u); // 0.25 s in: the 15th or 16th frame, as every frame would have it
        EXPECT_NEAR(double(fired[0]), 15.5, 1.0);
    }
    RenderSystem::setVisibilityOnly(false);
}
