#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <cstdint>
#include <string>

// A behaviour attached to a scene object. The engine calls the protected hooks in its documented frame
// order (docs/engine.md); public handlers are bound to controls by the scene.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name; }
    Scene& scene() const { return owner_->scene(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && alive(); }

    template <class T> T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }

    // Routines belong to the component that started them and stop when it is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();

    // Destroys this component (not its object) at the end of the frame.
    void DestroySelf();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Asleep: off the per-frame lists while its frames are worked out only when something asks (see
    // sleep()).
    bool asleep() const { return asleep_; }

    // Brings a sleeping component to the state it would have had had it run every frame (nothing for one
    // awake). The scene calls it before it wakes its sleepers.
    virtual void catchUp() {}

protected:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The base forms mark the component, so the engine stops calling hooks a component never overrode.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnGUI() { noGUI_ = true; }
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // A component whose per-frame work nothing sees (a run that draws nothing) may leave the scene's
    // per-frame lists: it then counts the frames it skips through the scene (Scene::passesReached) and
    // replays them whenever something reads or changes it, so what is read is what running every frame
    // would have made. wake() puts it back on the lists (it runs this frame if its place in the pass is
    // still ahead).
    // `whileUnseen`: it sleeps only while the scene's sleep rule holds (nothing is drawn), and wakes, caught
    // up, when it stops holding.
    void sleep(bool whileUnseen = false);
    // Sleeps while unseen, as above, and is woken, caught up, at the start of update pass `pass` (counted
    // as Scene::passesReached counts them): a component that knows the frame its work comes due, if the
    // frame step stays as it is. It is woken sooner at the start of a pass whose step differs from the one
    // it fell asleep in, and when something its forecast rests on changes (Scene::wakeTimedSleepers).
    void sleepUntilUpdate(uint64_t pass);
    void wake();

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool pendingDestroy_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false, noGUI_ = false;
    bool hearsLeavingView_ = false; // its class overrides OnBecameInvisible (set when added)
    bool inUpdaters_ = false, inLateUpdaters_ = false, inGuiUsers_ = false; // on the scene's hook lists
    bool ownerActive_ = false; // owner_->activeInHierarchy(), kept here so the frame loop reads one object
    // Its routines running and not asked to stop (kept by the scheduler): a deactivation of one with none
    // has nothing to look for.
    uint32_t liveRoutines_ = 0;
    bool asleep_ = false;
    bool sleepsUnseen_ = false;
    size_t sleeperIndex_ = 0; // its place in the scene's sleepers
    uint64_t wakeAtPass_ = 0; // asleep until this update pass begins (0: no such wait)
    size_t updateIndex_ = 0;
    uint64_t order_ = 0; // creation order in the scene
};
