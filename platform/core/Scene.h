#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// Owns every scene object and runs the components' engine calls. See docs/engine.md for the order.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* current() { return current_; }

    // Makes an object under `parent` (a root when null). UI objects carry a UI rectangle.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr, bool ui = false);

    // While loading, components are attached without their creation call; EndLoad then runs creation
    // and activation for everything in creation order, as a scene file would on opening.
    void BeginLoad() { ++suppressAwake_; }
    void EndLoad();

    GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);

    // Deferred to the end of the frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& [o, t] : allOfType<T>())
            if (!o->pendingDestroy_ && (includeInactive || o->activeInHierarchy())) return static_cast<T*>(t);
        return nullptr;
    }
    // Calls f(T*) for each, without allocating (per-frame callers).
    template <class T, class F> void ForEachObjectOfType(F&& f, bool includeInactive = false) const {
        for (auto& [o, t] : allOfType<T>())
            if (!o->pendingDestroy_ && (includeInactive || o->activeInHierarchy())) f(static_cast<T*>(t));
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& [o, t] : allOfType<T>())
            if (!o->pendingDestroy_ && (includeInactive || o->activeInHierarchy()))
                out.push_back(static_cast<T*>(t));
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Changes whenever a component is added to or removed from this scene, and never repeats across
    // scenes: a cache built from the scene's components is current while this stays the same.
    uint64_t componentEpoch() const { return componentEpoch_; }
    // Changes whenever the object tree changes shape: objects made, marked for destruction or destroyed,
    // re-parented or re-ordered among their siblings, components added or removed. Never repeats across
    // scenes. Switching objects or components on and off, moves and field edits leave it.
    uint64_t treeEpoch() const { return treeEpoch_; }
    size_t objectCount() const { return objects_.size(); }

    // Frame phases, called by the engine.
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runGUI();
    void runApplicationPause(bool paused);
    // OnBecameInvisible of an object's active components (the renderers' visibility tracking sends it).
    void sendBecameInvisible(GameObject& o);
    void flushDestroyed();

    // Sleeping components (Component::sleep). A sleeper counts the passes of the hook it skips: how many
    // have reached its place in creation order (the one in progress too, once past it), and the frame
    // step each one had, so it can replay them with the same steps.
    enum class Hook { Update, LateUpdate };
    uint64_t passesReached(const Component& c, Hook h) const {
        const HookList& l = h == Hook::Update ? updaters_ : lateUpdaters_;
        return l.passes + (l.inPass && l.reached > c.order_ ? 1 : 0);
    }
    // Calls f(deltaTime, unscaledDeltaTime, count) for the passes [from, to) of a hook, a run of passes
    // with the same steps at a time, in order.
    template <class F> void forEachStep(Hook h, uint64_t from, uint64_t to, F&& f) const {
        const HookList& l = h == Hook::Update ? updaters_ : lateUpdaters_;
        if (from >= to || l.steps.empty()) return;
        auto it = std::upper_bound(l.steps.begin(), l.steps.end(), from,
                                   [](uint64_t p, const HookList::Step& s) { return p < s.pass; });
        if (it != l.steps.begin()) --it;
        while (from < to) {
            auto next = it + 1;
            const uint64_t end = next == l.steps.end() ? to : std::min<uint64_t>(to, next->pass);
            if (end > from) f(it->dt, it->udt, end - from);
            from = std::max(from, end);
            if (next == l.steps.end()) break;
            it = next;
        }
    }
    // While `rule` says no (the game is drawn again), every sleeper that sleeps only unseen is brought up to
    // date and woken at the start of the next pass.
    static void setSleepRule(bool (*rule)()) { sleepRule_ = rule; }
    size_t sleeperCount() const { return sleepers_.size(); }
    void wakeSleepers();
    // Wakes, caught up, those asleep until a pass (Component::sleepUntilUpdate): what they foresaw from
    // may have changed. Those whose place in a pass under way is still ahead run in it.
    void wakeTimedSleepers();

    // Runs one engine call of a component; an error stops that call only and is logged.
    template <class F> static void guarded(const Component* c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            logHookError(c, hook, e.what());
        }
    }

private:
    friend class GameObject;
    friend class Component;
    static void logHookError(const Component* c, const char* hook, const char* what);
    // Builds a template's tree with creation calls held back, places it, then creates and activates it.
    GameObject& instantiate(const Template& t, GameObject* parent,
                            const std::function<void(GameObject&)>& place);
    void componentAttached(Component& c);
    void activateSubtree(GameObject& o);
    void deactivateSubtree(GameObject& o);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void awakeComponent(Component& c);
    void collectDestroy(GameObject& o, std::vector<GameObject*>& out);
    void dropFromHookLists(std::vector<Component*> gone);
    // Puts a component that may run again (enabled, its object active) back on the hook lists it left.
    void relist(Component& c);
    void addSleeper(Component& c);
    void removeSleeper(Component& c);
    void checkSleepers();

    // The components one hook is called on, in creation order. It holds every component that may run
    // the hook (enabled on an active object, not yet known to lack the hook) and sheds the others after
    // a pass, so pooled objects waiting inactive cost nothing per frame.
    struct HookList {
        // With each its creation order, so a pass reads the component itself only to call it.
        struct Item {
            uint64_t order;
            Component* c;
        };
        std::vector<Item> items;
        bool Component::*skip;   // set once the component turned out not to override the hook
        bool Component::*listed; // the component is in items
        uint64_t edits = 0;      // bumped on every insertion, so a pass can find its place again
        void insert(Component& c);
        // For sleepers: passes finished, whether one runs, and one past the creation order of the last
        // component it called.
        uint64_t passes = 0;
        bool inPass = false;
        uint64_t reached = 0;
        // The frame steps of the passes, from the pass each began; a new entry only when a step changes.
        struct Step {
            uint64_t pass;
            float dt, udt;
        };
        std::vector<Step> steps;
        void beginPass();
    };
    template <class Call> void runHook(HookList& list, const char* name, Call call);

    // Every component that is a T, with its object, in creation order; rebuilt only after components
    // were added or removed somewhere in the scene.
    template <class T> const std::vector<std::pair<GameObject*, void*>>& allOfType() const {
        const std::type_info* key = &typeid(T);
        TypeList* list = nullptr;
        for (auto& l : typeLists_)
            if (l.type == key) list = &l;
        if (!list) {
            typeLists_.push_back({key, componentEpoch_ - 1, {}});
            list = &typeLists_.back();
        }
        if (list->epoch != componentEpoch_) {
            list->items.clear();
            for (auto& o : objects_)
                o->template ForEachComponent<T>(
                    [&](T* t) { list->items.emplace_back(o.get(), static_cast<void*>(t)); });
            list->epoch = componentEpoch_;
        }
        return list->items;
    }
    struct TypeList {
        const std::type_info* type;
        uint64_t epoch;
        std::vector<std::pair<GameObject*, void*>> items;
    };
    mutable std::deque<TypeList> typeLists_;
    void bumpComponentEpoch() { componentEpoch_ = treeEpoch_ = ++lastEpoch_; }
    void bumpTreeEpoch() { treeEpoch_ = ++lastEpoch_; }
    static inline uint64_t lastEpoch_ = 1;
    uint64_t componentEpoch_ = ++lastEpoch_;
    uint64_t treeEpoch_ = ++lastEpoch_;

    static inline Scene* current_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateList_;
    HookList updaters_{{}, &Component::noUpdate_, &Component::inUpdaters_, 0, 0, false, 0, {}};
    HookList lateUpdaters_{{}, &Component::noLateUpdate_, &Component::inLateUpdaters_, 0, 0, false, 0, {}};
    HookList guiUsers_{{}, &Component::noGUI_, &Component::inGuiUsers_, 0, 0, false, 0, {}};
    uint64_t nextOrder_ = 0; // creation order of components
    std::vector<Component*> pendingStart_;
    std::vector<Component*> sleepers_;
    // Asleep until an update pass: a min-heap on the pass, and the frame step they all foresaw with.
    struct TimedSleeper {
        uint64_t pass;
        Component* c;
    };
    std::vector<TimedSleeper> timedSleepers_;
    float timedDt_ = 0, timedUdt_ = 0;
    bool addTimedSleeper(Component& c, uint64_t pass);
    void wakeDueSleepers();
    void wakeTimed(const TimedSleeper& t);
    static bool laterPass(const TimedSleeper& a, const TimedSleeper& b) { return a.pass > b.pass; }
    size_t unseenSleepers_ = 0;
    static inline bool (*sleepRule_)() = nullptr;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    int suppressAwake_ = 0;
    bool updateListDirty_ = false;
    bool tearingDown_ = false;
};
