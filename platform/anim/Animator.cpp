#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <cmath>

const AnimatorController::State* Animator::current() const {
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states().size())) return nullptr;
    return &controller->states()[state_];
}

const std::string& Animator::currentName() const {
    static const std::string none;
    const auto* s = current();
    return s ? s->name : none;
}

void Animator::SetTrigger(const std::string& name) {
    if (isTriggerSet(name)) return;
    triggers_.push_back(name);
    ++triggerEdits_;
}

void Animator::ResetTrigger(const std::string& name) {
    if (!triggers_.empty() && std::erase(triggers_, name) > 0) ++triggerEdits_;
}

bool Animator::isTriggerSet(const std::string& name) const {
    return !triggers_.empty() && std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Play(const std::string& state, float normalizedTime) {
    int i = controller ? controller->stateIndex(state) : -1;
    if (i < 0) {
        Log::warning("animator on " + name() + " has no state \"" + state + "\"");
        return;
    }
    enter(i, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    const auto* s = current();
    if (!s) return info;
    info.name = s->name;
    info.length = s->clip ? s->clip->length() : 0;
    info.loop = s->clip && s->clip->loop;
    info.normalizedTime = info.length > 0 ? static_cast<float>(time_ / info.length) : 1;
    return info;
}

void Animator::OnEnable() {
    triggers_.clear();
    ++triggerEdits_;
    if (controller && !controller->states().empty()) enter(controller->defaultState(), 0);
}

void Animator::enter(int state, float normalizedTime) {
    state_ = state;
    const auto* s = current();
    float len = s && s->clip ? s->clip->length() : 0;
    time_ = static_cast<double>(normalizedTime) * len;
    fresh_ = true;
    if (s && s->clip) s->clip->sample(gameObject(), time_, cursor_);
}

double Animator::shownTime(double len) {
    if (time_ < len) return time_;
    if (time_ < 2 * len) return time_ - len; // exact (the two are within a factor of two)
    // k·len is exact while k stays under 2^28 (a float's 24 bits times k fit a double's 53), so time_ − k·len
    // is the remainder fmod gives. Past that (or for no number at all) fmod itself answers.
    if (!(time_ < len * 268435456.0)) return std::fmod(time_, len);
    if (!(double(laps_) * len <= time_ && time_ < double(laps_ + 2) * len)) laps_ = int64_t(time_ / len);
    while (double(laps_) * len > time_)
        --laps_;
    while (double(laps_ + 1) * len <= time_)
        ++laps_;
    return time_ - double(laps_) * len;
}

void Animator::LateUpdate() {
    advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

bool Animator::tryTransitions(float clipLength) {
    lastLookQuiet_ = false;
    const auto* s = current();
    if (!s) return false;
    // Most frames: no trigger waits and nothing leaves on time, so no transition can be taken.
    if (triggers_.empty() && !controller->hasExitTimeFrom(state_)) {
        lastLookQuiet_ = true;
        return false;
    }
    bool quiet = true;
    // The normalized time is worked out only when an exit time asks for it (a clip's length walks its keys).
    float norm = 0;
    bool normKnown = false;
    auto normalized = [&] {
        if (!normKnown) {
            float len = clipLength >= 0 ? clipLength : s->clip ? s->clip->length() : 0;
            norm = len > 0 ? static_cast<float>(time_ / len) : 1;
            normKnown = true;
        }
        return norm;
    };
    for (int i : controller->transitionsFrom(state_)) {
        const auto& t = controller->transitions()[static_cast<size_t>(i)];
        if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) {
            if (!t.trigger.empty()) ResetTrigger(t.trigger); // already there: the trigger is used up
            continue;
        }
        if (t.exitTime >= 0) {
            quiet = false;
            if (normalized() + 1e-6f < t.exitTime) continue;
        }
        if (!t.trigger.empty()) {
            if (!isTriggerSet(t.trigger)) continue;
            ResetTrigger(t.trigger);
        } else if (t.exitTime < 0) {
            continue; // neither a trigger nor an exit time: never taken
        }
        enter(t.to, 0);
        return true;
    }
    lastLookQuiet_ = quiet;
    return false;
}

void Animator::advance(float dt) {
    if (!controller || controller->states().empty()) return;
    if (state_ < 0) enter(controller->defaultState(), 0);
    // One transition a frame: a trigger taken now does not also let a waiting one through.
    bool moved = tryTransitions();
    const bool quiet = lastLookQuiet_;
    const uint64_t edits = triggerEdits_;
    const AnimatorController* looked = controller.get();
    const uint64_t version = controller->version();
    const int lookedState = state_;
    const auto* s = current();
    if (!s) return;
    const double before = time_;
    time_ += static_cast<double>(dt * speed * s->speed);
    float len = -1; // the current clip's length, once known
    if (s->clip) {
        // An event, or an object the clip switches on or off, runs game code that may change the state:
        // keep the clip alive then (most clips do neither, and a count shared between threads costs).
        std::shared_ptr<AnimationClip> keep;
        const AnimationClip* clip = s->clip.get();
        if (clip->runsGameCode()) keep = s->clip;
        len = clip->length();
        double shown = time_;
        if (clip->loop && len > 0)
            shown = shownTime(double(len));
        else if (len > 0)
            shown = std::min(time_, double(len));
        clip->sample(gameObject(), static_cast<float>(shown), cursor_);
        if (!clip->events.empty()) {
            int stateBefore = state_;
            fireEvents(*clip, len, before, time_);
            if (state_ != stateBefore || !isActiveAndEnabled()) return;
        }
    }
    fresh_ = false;
    if (moved) return;
    // Nothing the first look depended on changed since: it would find nothing again.
    if (quiet && edits == triggerEdits_ && controller.get() == looked && controller->version() == version &&
        state_ == lookedState)
        return;
    tryTransitions(len);
}

void Animator::fireEvents(const AnimationClip& clip, float len, double from, double to) {
    bool first = fresh_;
    fresh_ = false;
    auto fireRange = [&](double a, double b, bool includeA) {
        for (auto& e : clip.events) {
            if ((includeA ? e.time >= a : e.time > a) && e.time <= b) {
                fire(e.function);
                if (!isActiveAndEnabled()) return false;
            }
        }
        return true;
    };
    if (!clip.loop || len <= 0) {
        fireRange(from, to, first);
        return;
    }
    // A looping clip: walk every lap the step crossed.
    const double lapStart = std::floor(from / len) * len;
    double a = from - lapStart;
    double remaining = to - from;
    bool include = first;
    while (remaining > 0) {
        double b = std::min(double(len), a + remaining);
        if (!fireRange(a, b, include)) return;
        remaining -= b - a;
        if (b < len) break;
        a = 0;
        include = true; // a new lap begins: its events at 0 fire
    }
}

void Animator::fire(const std::string& function) {
    auto it = events_.find(function);
    if (it == events_.end() || it->second.listenerCount() == 0) {
        if (std::find(warned_.begin(), warned_.end(), function) == warned_.end()) {
            warned_.push_back(function);
            Log::warning("animation event \"" + function + "\" on " + name() + " has no handler");
        }
        return;
    }
    it->second.Invoke();
}
