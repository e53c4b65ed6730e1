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
    bool ranRoutines_ = false; // a routine was ever started for it: one that never did has none to stop
    size_t updateIndex_ = 0;
    uint64_t order_ = 0; // creation order in the scene
};
