#pragma once
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"
#include "platform/core/Transform.h"
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The state the animator is in, as game code asks for it.
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0; // 1 = one full play of the clip
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Plays an AnimatorController on its object: string triggers move between states; clip events call the
// functions bound to their names (a cut-in's clip calls "faceAnim" and "endEffect" at set moments).
// Runs every frame in game time after the updates; each activation restarts the default state.
//
// In a run that draws nothing, an animator whose clips call no game code (no events, no objects switched
// on or off) and move only its own object sleeps: it leaves the after-update list and works its skipped
// frames out, with the same steps, the next time anything asks it (a trigger, a state, its object's
// placement, its switching off). Pictures and poses are then what running every frame would have made.
// Nothing reads a sleeping animator's pictures but the renderer, and the window never lets it sleep.
class Animator : public Component, private Transform::Writer {
public:
    ~Animator() override;
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    bool useUnscaledTime = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    // Jumps to a state by name (normalized time 0..1).
    void Play(const std::string& state, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool isInState(std::string_view name) const { return currentName() == name; }
    void catchUp() override;
    const std::string& currentName() const;

    // Binds a clip event name to a handler that belongs to `owner` (skipped once the owner is gone).
    template <class T> void bindEvent(const std::string& function, T& owner, void (T::*method)()) {
        events_[function].AddListener(owner, method);
    }
    void bindEvent(const std::string& function, std::function<void()> f) {
        events_[function].AddListener(std::move(f));
    }

    // Advances by dt seconds now (tests, or a caller that drives it by hand).
    void advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void bringUpToDate() override;
    bool maySleep() const;
    void fallAsleep();
    // The parts of its object's placement its clips animate.
    uint8_t animatedParts() const;
    void wakeUp();
    // Samples now, or while replaying, keeps the sample for later: only the last one of a clip shows.
    void sampleClip(const AnimationClip& clip, float t);
    void flushSample();
    void enter(int state, float normalizedTime);
    // clipLength: the current clip's length when the caller knows it already, else negative.
    bool tryTransitions(float clipLength = -1);
    void fireEvents(const AnimationClip& clip, float len, double from, double to);
    void fire(const std::string& function);
    const AnimatorController::State* current() const;

    // The shown time of a looping clip that has run for many laps: time_ less whole laps, counted here
    // so a frame needs no division (the result is the exact remainder either way).
    double shownTime(double len);

    int state_ = -1;
    int64_t laps_ = 0; // whole laps of the current clip behind time_, when shownTime last looked
    AnimationClip::Cursor cursor_;
    // Seconds into the current state, in double: a looping state can run for weeks, and a float's steps
    // grow coarse after a day and swallow a frame's time after a week.
    double time_ = 0;
    bool fresh_ = false; // just entered: events at the very start still fire
    std::vector<std::string> triggers_;
    uint64_t triggerEdits_ = 0; // goes up with every change to triggers_
    // The last look at the transitions took none and met no exit time: with the same triggers, state and
    // controller, another look would find nothing either.
    bool lastLookQuiet_ = false;
    std::unordered_map<std::string, ControlEvent<>> events_;
    std::vector<std::string> warned_;
    // Asleep: the after-update passes accounted for, the placement marked for catching up, and the
    // sample a replay keeps back.
    uint64_t synced_ = 0;
    Transform* marked_ = nullptr;
    bool replaying_ = false;
    const AnimationClip* pendingClip_ = nullptr;
    float pendingTime_ = 0;
    // The controller version and scene tree epoch for which maySleep last said no.
    uint64_t refusedVersion_ = 0, refusedTree_ = 0;
};
