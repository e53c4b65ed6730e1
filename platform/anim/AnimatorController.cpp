/*
 * Holds an animator's states and transitions as flat lists and answers per-state questions from
 * tables derived from them. States are referred to by index, so both ends of a transition must be
 * added before the transition that names them. Each successful add marks the tables stale and
 * takes a new version number; the tables are rebuilt when a query next finds them stale.
 */
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <limits>

int AnimatorController::addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    states_.push_back({std::move(name), std::move(clip), speed});
    fromStateStale_ = true;
    version_ = ++lastVersion_;
    return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorController& AnimatorController::addTransition(const std::string& from, const std::string& to,
                                                      std::string trigger, float exitTime) {
    // -1 stands both for any state and for stateIndex's not found, so the check below looks at the
    // name again to tell them apart.
    int f = (from.empty() || from == "Any") ? -1 : stateIndex(from);
    int t = stateIndex(to);
    if (t < 0 || (f < 0 && !(from.empty() || from == "Any"))) {
        Log::error("animator transition " + from + " -> " + to + " names a state that does not exist");
        return *this;
    }
    transitions_.push_back({f, t, std::move(trigger), exitTime, false});
    fromStateStale_ = true;
    version_ = ++lastVersion_;
    return *this;
}

AnimatorController& AnimatorController::addExitTransition(const std::string& from, const std::string& to,
                                                          float exitTime) {
    int f = stateIndex(from), t = stateIndex(to);
    if (f < 0 || t < 0) {
        Log::error("animator transition " + from + " -> " + to + " names a state that does not exist");
        return *this;
    }
    transitions_.push_back({f, t, "", exitTime, false});
    fromStateStale_ = true;
    version_ = ++lastVersion_;
    return *this;
}

void AnimatorController::setDefaultState(const std::string& name) {
    int i = stateIndex(name);
    // An unknown name leaves the earlier default in place.
    if (i >= 0) defaultState_ = i;
}

void AnimatorController::rebuildTransitionsFrom() const {
    fromState_.assign(states_.size(), {});
    exitTimeFrom_.assign(states_.size(), false);
    soonestExitFrom_.assign(states_.size(), 0);
    for (size_t s = 0; s < states_.size(); ++s) {
        // Two passes put the any-state transitions ahead of the state's own. With 0: from 1, 1:
        // from any, 2: from any, state 1 gets 1, 2, 0.
        for (size_t i = 0; i < transitions_.size(); ++i)
            if (transitions_[i].from < 0) fromState_[s].push_back(static_cast<int>(i));
        for (size_t i = 0; i < transitions_.size(); ++i)
            if (transitions_[i].from == static_cast<int>(s)) fromState_[s].push_back(static_cast<int>(i));
        for (int i : fromState_[s])
            if (transitions_[static_cast<size_t>(i)].exitTime >= 0) exitTimeFrom_[s] = true;
        // The soonest a transition without a trigger leaves on time (an any-state one that only leads
        // back here is passed over, as the animator passes it over).
        float soonest = std::numeric_limits<float>::infinity();
        for (int i : fromState_[s]) {
            const Transition& t = transitions_[static_cast<size_t>(i)];
            if (t.from < 0 && t.to == static_cast<int>(s) && !t.canTransitionToSelf) continue;
            // A transition with a trigger or a negative exit time does not count, so exit times
            // 0.8 and 1 give 0.8, and a state with no such transition stays at infinity.
            if (t.trigger.empty() && t.exitTime >= 0) soonest = std::min(soonest, t.exitTime);
        }
        soonestExitFrom_[s] = soonest;
    }
    fromStateStale_ = false;
}
