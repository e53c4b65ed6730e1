#pragma once
#include "platform/anim/AnimationClip.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The states of an animator and how triggers move between them. Shared by every object made from one
// template; the per-object state lives in the Animator.
class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip; // may be null: a state that only waits
        float speed = 1;
    };
    struct Transition {
        int from = -1; // -1: from any state
        int to = 0;
        std::string trigger;              // "" = leaves when the exit time is reached
        float exitTime = -1;              // normalized time the state must reach first; -1 = at once
        bool canTransitionToSelf = false; // only for any-state transitions
    };

    // The first state added is the default one. Returns the state's index.
    int addState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1);
    // A trigger transition between two named states (from "" or "Any" = from any state).
    AnimatorController& addTransition(const std::string& from, const std::string& to, std::string trigger,
                                      float exitTime = -1);
    // Leaves `from` for `to` when `from` has played to the given normalized time (1 = its end).
    AnimatorController& addExitTransition(const std::string& from, const std::string& to, float exitTime = 1);
    void setDefaultState(const std::string& name);

    int stateIndex(std::string_view name) const;
    int defaultState() const { return defaultState_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    // The transitions an animator in `state` looks at, in the order it looks: those from any state first,
    // then the state's own, each in the order added (indices into transitions()).
    // Changes whenever a state or a transition is added; never the same for two controllers.
    uint64_t version() const { return version_; }
    const std::vector<int>& transitionsFrom(int state) const {
        if (fromStateStale_) rebuildTransitionsFrom();
        return fromState_.at(static_cast<size_t>(state));
    }
    // Whether any transition an animator in `state` looks at waits for an exit time: without one, and
    // with no trigger set, no transition can be taken.
    bool hasExitTimeFrom(int state) const {
        if (fromStateStale_) rebuildTransitionsFrom();
        return exitTimeFrom_.at(static_cast<size_t>(state));
    }

    // With no trigger set, the smallest normalized time at which a transition from `state` leaves (on
    // its exit time); infinity when none does.
    float soonestExitFrom(int state) const {
        if (fromStateStale_) rebuildTransitionsFrom();
        return soonestExitFrom_.at(static_cast<size_t>(state));
    }

private:
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
    // transitionsFrom per state, built on first use after a change.
    mutable std::vector<std::vector<int>> fromState_;
    mutable std::vector<bool> exitTimeFrom_;
    mutable std::vector<float> soonestExitFrom_;
    mutable bool fromStateStale_ = true;
    static inline uint64_t lastVersion_ = 0;
    uint64_t version_ = ++lastVersion_;
    void rebuildTransitionsFrom() const;
};
