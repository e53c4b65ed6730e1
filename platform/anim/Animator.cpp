#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include <algorithm>
#include <cmath>

const AnimatorController::State* Animator::current() const {
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states().size())) return nullptr;
    return &controller->states()[state_];
}

Animator::~Animator() {
    if (marked_) marked_->releaseLazyWriter(this);
}

const std::string& Animator::currentName() const {
    static const std::string none;
    const_cast<Animator*>(this)->catchUp();
    const auto* s = current();
    return s ? s->name : none;
}

void Animator::SetTrigger(const std::string& name) {
    catchUp();
    if (isTriggerSet(name)) return;
    triggers_.push_back(name);
    ++triggerEdits_;
}

void Animator::ResetTrigger(const std::string& name) {
    catchUp();
    if (!triggers_.empty() && std::erase(triggers_, name) > 0) ++triggerEdits_;
}

bool Animator::isTriggerSet(const std::string& name) const {
    const_cast<Animator*>(this)->catchUp();
    return !triggers_.empty() && std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Play(const std::string& state, float normalizedTime) {
    catchUp();
    int i = controller ? controller->stateIndex(state) : -1;
    if (i < 0) {
        Log::warning("animator on " + name() + " has no state \"" + state + "\"");
        return;
    }
    enter(i, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    const_cast<Animator*>(this)->catchUp();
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
    wakeUp();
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
    if (s && s->clip) sampleClip(*s->clip, static_cast<float>(time_));
}

void Animator::sampleClip(const AnimationClip& clip, float t) {
    if (!replaying_) {
        clip.sample(gameObject(), t, cursor_);
        return;
    }
    if (pendingClip_ && pendingClip_ != &clip) flushSample();
    pendingClip_ = &clip;
    pendingTime_ = t;
}

void Animator::flushSample() {
    const AnimationClip* clip = pendingClip_;
    pendingClip_ = nullptr;
    if (clip) clip->sample(gameObject(), pendingTime_, cursor_);
}

void Animator::OnDisable() {
    // What it leaves on its object is what the frames until now made.
    catchUp();
    wakeUp();
}

// Asleep only while nothing sees its frames but by asking it: nothing is drawn, its clips call no game
// code, and they move nothing but its own object, whose placement then tells it when it is read.
bool Animator::maySleep() const {
    if (!RenderSystem::visibilityOnly() || !controller || controller->states().empty()) return false;
    const uint64_t tree = scene().treeEpoch();
    if (refusedVersion_ == controller->version() && refusedTree_ == tree) return false;
    auto refuse = [&] {
        const_cast<Animator*>(this)->refusedVersion_ = controller->version();
        const_cast<Animator*>(this)->refusedTree_ = tree;
        return false;
    };
    // Another lazy writer of the parts it animates (a moving body, a tween): awake while it holds them.
    const Transform::Writer* other = transform().lazyWriter(animatedParts());
    if (other && other != static_cast<const Transform::Writer*>(this)) return false;
    for (const auto& st : controller->states()) {
        if (!st.clip) continue;
        const AnimationClip& c = *st.clip;
        if (c.runsGameCode()) return refuse();
        for (const auto& cv : c.curves)
            if (!cv.path.empty() || cv.property >= AnimProperty::ColorR) return refuse();
        for (const auto& sp : c.sprites)
            if (!sp.path.empty()) return refuse();
    }
    // Objects that hear leaving the view have their bounds worked out every frame.
    auto hears = [](auto& self, const GameObject& o) -> bool {
        if (o.hearsLeavingView()) return true;
        for (const GameObject* ch : o.children())
            if (self(self, *ch)) return true;
        return false;
    };
    if (hears(hears, gameObject())) return refuse();
    return true;
}

uint8_t Animator::animatedParts() const {
    uint8_t parts = 0;
    for (const auto& st : controller->states())
        if (st.clip)
            for (const auto& cv : st.clip->curves)
                parts |= cv.property <= AnimProperty::PositionZ   ? Transform::kPosition
                         : cv.property <= AnimProperty::RotationZ ? Transform::kRotation
                                                                  : Transform::kScale;
    return parts;
}

void Animator::fallAsleep() {
    synced_ = scene().passesReached(*this, Scene::Hook::LateUpdate);
    marked_ = &transform();
    marked_->setLazyWriter(this, animatedParts());
    sleep(true);
}

void Animator::bringUpToDate() {
    if (asleep()) return catchUp();
    if (marked_) marked_->releaseLazyWriter(this); // woken by the scene: the mark is left over
    marked_ = nullptr;
}

void Animator::wakeUp() {
    if (marked_) marked_->releaseLazyWriter(this);
    marked_ = nullptr;
    wake();
}

// The frames it slept through, one at a time with the steps they had, as LateUpdate would have run them;
// only the last sample of each clip in a row is made, since each one overwrites the one before.
void Animator::catchUp() {
    if (!asleep() || replaying_) return;
    const uint64_t target = scene().passesReached(*this, Scene::Hook::LateUpdate);
    if (target <= synced_) return;
    replaying_ = true;
    scene().forEachStep(Scene::Hook::LateUpdate, synced_, target, [this](float dt, float udt, uint64_t n) {
        const float step = useUnscaledTime ? udt : dt;
        while (n > 0) {
            // Where no transition can be taken (no trigger waits, none leaves on time), a frame only adds
            // its step, and its sample is overwritten by the next one: the frames left add up alone.
            const auto* s = current();
            if (s && !fresh_ && triggers_.empty() && !controller->hasExitTimeFrom(state_)) {
                const double d = static_cast<double>(step * speed * s->speed);
                for (; n > 1; --n)
                    time_ += d;
            } else if (s && !fresh_ && triggers_.empty() && s->clip && s->clip->events.empty()) {
                // A state left on its exit time alone: until a frame would look at or reach that time,
                // it too only adds its step (both looks of a frame, before and after its step, fall short).
                const float len = s->clip->length();
                const float exit = controller->soonestExitFrom(state_);
                const double d = static_cast<double>(step * speed * s->speed);
                auto reached = [&](double t) {
                    const float norm = len > 0 ? static_cast<float>(t / len) : 1;
                    return !(norm + 1e-6f < exit);
                };
                if (!reached(time_))
                    for (; n > 1 && !reached(time_ + d); --n)
                        time_ += d;
            }
            advance(step);
            --n;
        }
    });
    synced_ = target;
    flushSample();
    replaying_ = false;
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
    if (maySleep() && isActiveAndEnabled()) fallAsleep();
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
    catchUp(); // a caller driving it by hand (none while it replays)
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
        sampleClip(*clip, static_cast<float>(shown));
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
