/*
 * Takes components from attachment through creation calls, per-frame hooks and sleep to deferred
 * destruction. Attaching or activating puts a component on the hook lists and the Start queue; the
 * frame phases then walk those lists, and the sleep code takes components out of the passes and
 * brings them up to date before they return. Destroy merely marks and queues, so raw pointers held
 * by the lists stay valid until flushDestroyed unhooks and frees the objects. Component calls go
 * through guarded and may change the scene, which is why loops here use indexes, copies or
 * swapped-out lists.
 */
#include "platform/core/Scene.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include <algorithm>

Scene::Scene() {
    objects_.reserve(1024);
    updateList_.reserve(1024);
    current_ = this;
}

// Members are destroyed after this body, so the routines are stopped while the components that own
// them still exist.
Scene::~Scene() {
    tearingDown_ = true;
    if (auto* s = RoutineScheduler::current())
        for (auto* c : updateList_)
            if (c) s->stopAll(c);
    // A newer scene may have taken over as current; destroying the older one must not clear it.
    if (current_ == this) current_ = nullptr;
}

void Scene::logHookError(const Component* c, const char* hook, const char* what) {
    std::string where = c && c->owner_ ? c->owner_->name : std::string("?");
    Log::error(where + ": " + hook + " stopped: " + what);
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent, bool ui) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    // The index is the object's place in objects_, renumbered by flushDestroyed after removals.
    // The object itself is on the heap, so the returned reference survives growth of the vector.
    ref.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    bumpTreeEpoch();
    if (ui) ref.transform().makeRect();
    if (parent) {
        ref.parent_ = parent;
        if (parent->children_.empty()) parent->children_.reserve(4); // as an object's components
        parent->children_.push_back(&ref);
        // A child made under an inactive parent starts inactive, so its components get no Awake
        // until the branch is switched on.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return ref;
}

// Loads nest by count: after two BeginLoad calls the first EndLoad only lowers the count from 2 to
// 1, and the second one activates.
void Scene::EndLoad() {
    if (suppressAwake_ > 0) --suppressAwake_;
    if (suppressAwake_ > 0) return;
    // Creation order: every root in the order made, depth first.
    std::vector<GameObject*> roots;
    // Roots are gathered before any call, because an Awake may create objects and grow objects_
    // under a running iterator.
    for (auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    for (auto* r : roots)
        if (r->activeInHierarchy_) activateSubtree(*r);
}

GameObject& Scene::Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
    return instantiate(t, parent, [&](GameObject& root) {
        root.transform().setPosition(position);
        root.transform().setRotation(rotation);
    });
}

GameObject& Scene::Instantiate(const Template& t, GameObject* parent) {
    return instantiate(t, parent, [](GameObject&) {});
}

// Building comes first, then placing, then activation, so Awake already sees the whole tree at its
// final position. A build that throws is logged, and whatever it had made so far is still placed
// and activated.
GameObject& Scene::instantiate(const Template& t, GameObject* parent,
                               const std::function<void(GameObject&)>& place) {
    ++suppressAwake_;
    GameObject& root = CreateObject(t.name(), parent);
    try {
        t.build(root);
    } catch (const std::exception& e) {
        Log::error("template " + t.name() + " failed to build: " + e.what());
    }
    place(root);
    --suppressAwake_;
    // Inside a load or another instantiate the count is still above 0 here, and activation is left
    // to the outermost one.
    if (suppressAwake_ == 0 && root.activeInHierarchy_) activateSubtree(root);
    return root;
}

void Scene::componentAttached(Component& c) {
    bumpComponentEpoch();
    c.updateIndex_ = updateList_.size();
    // Numbers are handed out rising and not reused, so they give creation order for good, while
    // updateIndex_ changes whenever updateList_ is compacted.
    c.order_ = nextOrder_++;
    c.ownerActive_ = c.owner_->activeInHierarchy_;
    updateList_.push_back(&c);
    updaters_.insert(c);
    lateUpdaters_.insert(c);
    guiUsers_.insert(c);
    if (suppressAwake_ == 0 && c.owner_->activeInHierarchy_) {
        awakeComponent(c);
        // Asked afresh after Awake, which may have disabled the component, switched its object off
        // or requested its destruction.
        if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.pendingDestroy_) enableComponent(c);
    }
}

void Scene::awakeComponent(Component& c) {
    // Set before the call, so an activation triggered from within Awake does not run it a second
    // time. An Awake that throws is not retried.
    c.awoken_ = true;
    pendingStart_.push_back(&c);
    guarded(&c, "Awake", [&] { c.Awake(); });
}

void Scene::enableComponent(Component& c) {
    if (c.enabledCalled_) return;
    // The flag changes before the call, here and in disableComponent, so OnEnable and OnDisable
    // alternate even when one of them switches the component again.
    c.enabledCalled_ = true;
    guarded(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::activateSubtree(GameObject& o) {
    o.activeInHierarchy_ = true;
    // All components are marked and relisted before the first creation call, so that call finds
    // the object's state consistent.
    for (auto& c : o.components_) {
        c->ownerActive_ = true;
        relist(*c);
    }
    // With creation calls held back only the flags and lists change; Awake and OnEnable are left
    // to a later activation.
    if (suppressAwake_ == 0) {
        // Index loops: creation calls may add components or children.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.pendingDestroy_) continue;
            if (!c.awoken_) awakeComponent(c);
            // The nested deactivation has already dealt with the children, so going on would
            // switch on a branch that is meant to be off.
            if (!o.activeInHierarchy_) return; // a creation call switched the object off again
            if (c.enabled_) enableComponent(c);
            if (!o.activeInHierarchy_) return;
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        GameObject* ch = o.children_[i];
        // A child switched off itself stays off, and its whole subtree with it.
        if (ch->activeSelf_) activateSubtree(*ch);
    }
}

void Scene::deactivateSubtree(GameObject& o) {
    o.activeInHierarchy_ = false;
    // All before any call: one may switch the object on again.
    for (auto& c : o.components_)
        c->ownerActive_ = false;
    auto* sched = RoutineScheduler::current();
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Routines stop even on disabled components and while creation calls are held back;
        // OnDisable is sent only outside such a hold.
        if (sched) sched->stopAll(&c);
        if (suppressAwake_ == 0) disableComponent(c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        GameObject* ch = o.children_[i];
        if (ch->activeInHierarchy_) deactivateSubtree(*ch);
    }
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->pendingDestroy_ || !obj->alive()) return;
    // The mark lets a second request fall through, so an object is queued once. Until the flush
    // its components can still receive frame hooks.
    obj->pendingDestroy_ = true;
    bumpTreeEpoch();
    destroyObjects_.push_back(obj);
}

void Scene::Destroy(Component* c) {
    if (!c || c->pendingDestroy_ || !c->alive()) return;
    c->pendingDestroy_ = true;
    bumpTreeEpoch();
    destroyComponents_.push_back(c);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy_ && !o->pendingDestroy_) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy_ && !o->pendingDestroy_) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && o->activeInHierarchy_ && !o->pendingDestroy_) return o.get();
    return nullptr;
}

void Scene::runStarts() {
    // Components queued by a Start call lie beyond n and wait for the next run. With A, B
    // (inactive) and C queued, and A's Start adding D, A and C start now and B and D are left, in
    // that order.
    const size_t n = pendingStart_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (!c->pendingDestroy_ && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            // The slot is emptied before the call, which may grow the vector; a Start that throws
            // is not tried again.
            pendingStart_[i] = nullptr;
            guarded(c, "Start", [&] { c->Start(); });
        }
    }
    // Keep those still waiting (inactive or disabled) and those added by Start calls.
    for (size_t i = 0; i < pendingStart_.size(); ++i)
        if (pendingStart_[i] && !pendingStart_[i]->started_) pendingStart_[kept++] = pendingStart_[i];
    pendingStart_.resize(kept);
}

void Scene::HookList::insert(Component& c) {
    // The listed flag keeps a component from appearing twice in a list, and sleepers stay out
    // until they wake.
    if (c.*listed || c.*skip || c.asleep_) return;
    c.*listed = true;
    ++edits;
    // Most come in as the newest component; others go back to their place in creation order.
    if (items.empty() || items.back().order < c.order_) {
        items.push_back({c.order_, &c});
        return;
    }
    // With orders 3, 7, 9 in the list, order 5 goes in before 7.
    auto at = std::upper_bound(items.begin(), items.end(), c.order_,
                               [](uint64_t o, const Item& x) { return o < x.order; });
    items.insert(at, {c.order_, &c});
}

void Scene::relist(Component& c) {
    if (!c.enabled_) return;
    updaters_.insert(c);
    lateUpdaters_.insert(c);
    guiUsers_.insert(c);
}

// Each hook has its own list. A pass calls the components in creation order as they stand when it
// reaches them; those added during the pass wait for the next one, while one put back during the pass
// (its object switched on again) runs if its place is still ahead. Afterwards the list sheds those
// that cannot run: a component whose base hook ran (it never overrode it) for good, and those disabled
// or on an inactive object until they are switched on again.
void Scene::HookList::beginPass() {
    inPass = true;
    reached = 0;
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // The count of finished passes is also the number of the pass now beginning. If passes 10 and
    // 11 share a step and pass 12 has another, the log holds entries for 10 and 12, and 11 is read
    // from the first.
    if (steps.empty() || steps.back().dt != dt || steps.back().udt != udt) steps.push_back({passes, dt, udt});
}

template <class Call> void Scene::runHook(HookList& list, const char* name, Call call) {
    list.beginPass();
    // Orders given out from here on belong to components attached during the pass; as the list is
    // sorted, the first of them ends it.
    const uint64_t end = nextOrder_;
    uint64_t edits = list.edits;
    bool shed = false;
    size_t i = 0;
    while (i < list.items.size()) {
        const uint64_t order = list.items[i].order;
        if (order >= end) break;
        Component* c = list.items[i].c;
        if (c->*list.skip) {
            shed = true;
        } else if (!c->enabled_ || !c->ownerActive_ || c->asleep_) {
            // Only noted here: removal waits until the walk is over, so indexes stay good. A
            // component that has not started is passed over but keeps its place.
            shed = true;
        } else if (c->started_) {
            // Set before the call, so a component asking passesReached from its own hook counts
            // this pass. For order 5 it becomes 6: order 5 counts as reached, order 6 not yet.
            list.reached = order + 1;
            Scene::guarded(c, name, [&] { call(c); });
            shed |= c->*list.skip;
        }
        if (list.edits == edits) {
            ++i;
            continue;
        }
        // The call put components back on the list: carry on after this one.
        edits = list.edits;
        // Say orders 3, 5, 7, 9 are listed and the call on 7 puts one back. If it is 4, the search
        // lands on 9 and 4 waits for the next pass; if it is 8, the search lands on 8, which still
        // runs in this one.
        i = static_cast<size_t>(
            std::upper_bound(list.items.begin(), list.items.end(), order,
                             [](uint64_t o, const HookList::Item& x) { return o < x.order; }) -
            list.items.begin());
    }
    list.inPass = false;
    ++list.passes;
    if (!shed) return;
    // The conditions are read again, since a later call may have switched a component back on.
    // Clearing the listed flag is what lets insert take it in again.
    std::erase_if(list.items, [&list](const HookList::Item& it) {
        Component* c = it.c;
        bool out = c->*list.skip || !c->enabled_ || !c->ownerActive_ || c->asleep_;
        if (out) c->*list.listed = false;
        return out;
    });
}

void Scene::addSleeper(Component& c) {
    // The count must mirror sleepsUnseen_ over the list, so that flag has to keep its value until
    // removeSleeper subtracts it.
    unseenSleepers_ += c.sleepsUnseen_ ? 1 : 0;
    c.sleeperIndex_ = sleepers_.size();
    sleepers_.push_back(&c);
}

// All timed sleepers share one frame step. On false nothing was added, and the caller must not
// count on being woken at that pass.
bool Scene::addTimedSleeper(Component& c, uint64_t pass) {
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    if (timedSleepers_.empty()) {
        timedDt_ = dt;
        timedUdt_ = udt;
    } else if (dt != timedDt_ || udt != timedUdt_) {
        return false; // the step changed within the frame: the others' forecast no longer holds either
    }
    c.wakeAtPass_ = pass;
    timedSleepers_.push_back({pass, &c});
    // The comparison puts the later pass lower, so the front is the earliest wake-up.
    std::push_heap(timedSleepers_.begin(), timedSleepers_.end(), laterPass);
    return true;
}

// Before an update pass: those due in it, or all of them when its step is not the one they foresaw with.
void Scene::wakeDueSleepers() {
    if (timedSleepers_.empty()) return;
    if (Time::deltaTime() != timedDt_ || Time::unscaledDeltaTime() != timedUdt_) {
        wakeTimedSleepers();
        return;
    }
    // This is the number of the pass about to begin: at 12, entries for 11 and 12 wake and 13
    // stays.
    const uint64_t coming = updaters_.passes;
    while (!timedSleepers_.empty() && timedSleepers_.front().pass <= coming) {
        std::pop_heap(timedSleepers_.begin(), timedSleepers_.end(), laterPass);
        // Copied and taken off the heap before waking, because a catch-up may add to or remove
        // from the heap.
        const TimedSleeper t = timedSleepers_.back();
        timedSleepers_.pop_back();
        wakeTimed(t);
    }
}

void Scene::wakeTimedSleepers() {
    std::vector<TimedSleeper> all;
    // Sleepers added by a catch-up go to the emptied member list, not to the one being walked.
    all.swap(timedSleepers_);
    for (const TimedSleeper& t : all)
        wakeTimed(t);
    all.clear();
    if (timedSleepers_.empty()) timedSleepers_.swap(all); // keep the room
}

void Scene::wakeTimed(const TimedSleeper& t) {
    Component* c = t.c;
    // An entry whose pass no longer matches the component's is out of date and is dropped.
    if (c->wakeAtPass_ != t.pass || !c->asleep_) return;
    // The entry has already left the heap; with the mark at 0, removeSleeper does not search the
    // heap for it.
    c->wakeAtPass_ = 0;
    guarded(c, "catchUp", [c] { c->catchUp(); });
    c->wake();
}

void Scene::removeSleeper(Component& c) {
    if (c.wakeAtPass_ != 0) {
        c.wakeAtPass_ = 0;
        std::erase_if(timedSleepers_, [&c](const TimedSleeper& t) { return t.c == &c; });
        // Erasing from the middle breaks the heap order, so it is rebuilt.
        std::make_heap(timedSleepers_.begin(), timedSleepers_.end(), laterPass);
    }
    const size_t i = c.sleeperIndex_;
    // A component that is not on the list is ignored, so removing it twice does no harm.
    if (i >= sleepers_.size() || sleepers_[i] != &c) return;
    unseenSleepers_ -= c.sleepsUnseen_ ? 1 : 0;
    // The last sleeper fills the gap: taking B out of A, B, C, D leaves A, D, C, with D's index
    // now 1. The order of this list carries no meaning.
    sleepers_[i] = sleepers_.back();
    sleepers_[i]->sleeperIndex_ = i;
    sleepers_.pop_back();
}

void Scene::wakeSleepers() {
    // Each is woken after its catch-up; a catch-up may wake others, so take them one at a time.
    while (!sleepers_.empty()) {
        Component* c = sleepers_.back();
        guarded(c, "catchUp", [c] { c->catchUp(); });
        // The loop relies on wake taking the component off sleepers_; otherwise the same one would
        // come up forever.
        c->wake();
    }
}

// Before a pass: those that sleep only unseen wake when the rule no longer lets them, and a long log of
// steps (the frame step changed often) is cut after bringing everyone up to date.
void Scene::checkSleepers() {
    // Nobody is left to replay old passes, so just the last step is kept, for beginPass to compare
    // with.
    if (sleepers_.empty()) {
        for (HookList* l : {&updaters_, &lateUpdaters_})
            if (l->steps.size() > 1) l->steps.erase(l->steps.begin(), l->steps.end() - 1);
        return;
    }
    if (updaters_.steps.size() > 1024 || lateUpdaters_.steps.size() > 1024) {
        // Waking everyone empties the list, and the next check then trims the log.
        wakeSleepers();
        return;
    }
    if (unseenSleepers_ == 0 || !sleepRule_ || sleepRule_()) return;
    // Walking backwards suits removal by swapping: the one moved into slot i was already looked
    // at. A catch-up may wake several, hence the bounds check.
    for (size_t i = sleepers_.size(); i-- > 0;) {
        if (i >= sleepers_.size()) continue;
        Component* c = sleepers_[i];
        if (!c->sleepsUnseen_) continue;
        guarded(c, "catchUp", [c] { c->catchUp(); });
        c->wake();
    }
}

void Scene::runUpdates() {
    checkSleepers();
    // Waking comes before runHook begins the pass, so a component put back on the list now is
    // called in this very update. Late updates skip this step, as wake-ups are numbered by update
    // passes.
    wakeDueSleepers();
    runHook(updaters_, "Update", [](Component* c) { c->Update(); });
}

void Scene::runLateUpdates() {
    checkSleepers();
    runHook(lateUpdaters_, "LateUpdate", [](Component* c) { c->LateUpdate(); });
}

void Scene::runGUI() {
    runHook(guiUsers_, "OnGUI", [](Component* c) { c->OnGUI(); });
}

void Scene::dropFromHookLists(std::vector<Component*> gone) {
    if (gone.empty()) return;
    // Sorting once lets each list drop a whole batch in a single sweep with binary searches. Just
    // addresses are compared, not the components behind them.
    std::sort(gone.begin(), gone.end());
    auto isGone = [&gone](const HookList::Item& it) {
        return std::binary_search(gone.begin(), gone.end(), it.c);
    };
    std::erase_if(updaters_.items, isGone);
    std::erase_if(lateUpdaters_.items, isGone);
    std::erase_if(guiUsers_.items, isGone);
}

void Scene::runApplicationPause(bool paused) {
    // The size is fixed up front, so components attached by these calls are not told. Having
    // started is not required, unlike for the frame hooks.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->awoken_ && c->enabled_ && c->owner_->activeInHierarchy_)
            guarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void Scene::sendBecameInvisible(GameObject& o) {
    std::vector<Component*> comps;
    // A copy, since a call may add components to the object; whether each may be called is asked
    // just before its turn.
    for (auto& c : o.components_)
        comps.push_back(c.get());
    for (Component* c : comps)
        if (c->alive() && c->awoken_ && c->enabled_ && o.activeInHierarchy_)
            guarded(c, "OnBecameInvisible", [c] { c->OnBecameInvisible(); });
}

void Scene::collectDestroy(GameObject& o, std::vector<GameObject*>& out) {
    // If a child and its parent were both requested, the child is reached twice but collected
    // once.
    if (o.collected_) return;
    o.collected_ = true;
    out.push_back(&o);
    // Descendants are marked too, which tells the flush not to edit the child list of a parent
    // that goes with them.
    o.pendingDestroy_ = true;
    for (auto* ch : o.children_)
        collectDestroy(*ch, out);
}

void Scene::flushDestroyed() {
    auto* sched = RoutineScheduler::current();
    // Destruction calls may ask for more destruction; loop until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> comps;
        // Swapped out, so requests made by the calls below gather in a fresh list for the next
        // round.
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            if (!c->alive()) continue;
            if (sched) sched->stopAll(c);
            disableComponent(*c);
            if (c->awoken_) guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            // Emptied rather than erased, so the updateIndex_ of the others stays right until the
            // compaction at the end.
            updateList_[c->updateIndex_] = nullptr;
            updateListDirty_ = true;
            if (c->asleep_) removeSleeper(*c);
            std::erase(pendingStart_, c);
            dropFromHookLists({c});
            GameObject* owner = c->owner_;
            // This frees the component, so the lists above must have let go of it and its owner
            // must have been read beforehand.
            std::erase_if(owner->components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            owner->componentsChanged();
            bumpComponentEpoch();
        }

        std::vector<GameObject*> roots;
        roots.swap(destroyObjects_);
        std::vector<GameObject*> all;
        for (GameObject* r : roots)
            if (r->alive()) collectDestroy(*r, all);
        // The calls for all collected objects come before any of them is freed, so an OnDestroy
        // can still reach its parent or children in the same tree.
        for (GameObject* o : all) {
            for (auto& c : o->components_) {
                if (sched) sched->stopAll(c.get());
                if (o->activeInHierarchy_) disableComponent(*c);
            }
            for (auto& c : o->components_)
                if (c->awoken_ && !c->pendingDestroy_)
                    guarded(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
        }
        std::vector<Component*> goneComponents;
        for (GameObject* o : all)
            for (auto& c : o->components_)
                goneComponents.push_back(c.get());
        dropFromHookLists(goneComponents);
        for (GameObject* o : all) {
            for (auto& c : o->components_) {
                updateList_[c->updateIndex_] = nullptr;
                if (c->asleep_) removeSleeper(*c);
                std::erase(pendingStart_, c.get());
            }
            updateListDirty_ = true;
            if (o->parent_ && !o->parent_->pendingDestroy_) std::erase(o->parent_->children_, o);
            o->markDestroyed();
        }
        if (!all.empty()) {
            bumpComponentEpoch();
            // The sweep keeps the remaining objects in creation order, which the Find calls and
            // EndLoad depend on; their indexes are then renumbered.
            std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p->alive(); });
            for (size_t i = 0; i < objects_.size(); ++i)
                objects_[i]->sceneIndex_ = i;
        }
    }
    // Slots close up in order: A, null, C, null, E becomes A, C, E, and the index of E goes from 4
    // to 2.
    if (updateListDirty_) {
        size_t k = 0;
        for (Component* c : updateList_)
            if (c) {
                c->updateIndex_ = k;
                updateList_[k++] = c;
            }
        updateList_.resize(k);
        updateListDirty_ = false;
    }
}
