#include "platform/tween/TweenManager.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Frame steps add up with float error; a tween due within this margin ends on this frame.
constexpr float kTimeEpsilon = 1e-5f;
// Tweens added to the pool in each frame after the first, until it has its capacity: 600 take five frames,
// each a few tens of microseconds.
constexpr size_t kPoolShare = 128;
// A roulette turn puts a dozen steps in one sequence.
constexpr size_t kSequenceSteps = 16;
// A sleeping tween is woken at least this often, so a very long one never owes more frames than this.
constexpr uint32_t kLongestSleep = 4096;
} // namespace

float Tween::loopDuration() const {
    if (!isSequence) return duration;
    float end = 0;
    for (auto& it : items) {
        float len = it.tween ? TweenManager::fullDuration(*it.tween) : 0;
        end = std::max(end, it.start + len);
    }
    return std::max(end, duration); // intervals stretch `duration`
}

void Tween::reset() {
    ++generation;
    inUse = false;
    isSequence = false;
    parent = nullptr;
    target = nullptr;
    life.reset();
    capture = nullptr;
    apply = nullptr;
    for (int i = 0; i < 4; ++i)
        from[i] = to[i] = extra[i] = 0;
    relative = false;
    points.clear();
    floatSetter = nullptr;
    floatGetter = nullptr;
    duration = delay = elapsed = delayLeft = 0;
    loops = 1;
    completedLoops = 0;
    loopType = LoopType::Restart;
    ease = kDefaultEase;
    unscaled = started = completed = placesLocally = false;
    pendingOn = nullptr;
    playing = true;
    onComplete = nullptr;
    onUpdate = nullptr;
    onStart = nullptr;
    items.clear();
    lastInsertStart = 0;
    sleptAt = wakeAt = 0;
    sleepDt = elapsedAtWake = 0;
}

float TweenManager::fullDuration(const Tween& t) {
    float d = t.loopDuration();
    return t.loops < 0 ? d : d * static_cast<float>(std::max(t.loops, 1));
}

TweenManager::TweenManager(size_t tweenCapacity, size_t sequenceCapacity) {
    current_ = this;
    setCapacity(tweenCapacity, sequenceCapacity);
}

TweenManager::~TweenManager() {
    if (current_ == this) current_ = nullptr;
}

void TweenManager::setCapacity(size_t tweens, size_t sequences) {
    capacity_ = std::max(capacity_, tweens + sequences);
    pool_.reserve(capacity_);
    active_.reserve(capacity_);
    skipUntil_.reserve(capacity_);
    free_.reserve(capacity_);
}

Tween& TweenManager::makePooled() {
    pool_.push_back(std::make_unique<Tween>());
    Tween& t = *pool_.back();
    // Tweens made within the capacity have room for a sequence's steps, so reusing one as a sequence
    // later allocates nothing; past the capacity a tween is made bare.
    if (pool_.size() <= capacity_) t.items.reserve(kSequenceSteps);
    return t;
}

void TweenManager::topUp(size_t count) {
    // The new tweens go under the free ones, so the next tweens asked for are the ones used before.
    const size_t first = pool_.size();
    const size_t want = std::min(capacity_, first + count);
    if (want <= first) return;
    free_.insert(free_.begin(), want - first, nullptr);
    for (size_t i = first; i < want; ++i)
        free_[i - first] = &makePooled();
}

Tween& TweenManager::create(bool sequence) {
    if (free_.empty()) free_.push_back(&makePooled());
    Tween* t = free_.back();
    free_.pop_back();
    t->inUse = true;
    t->isSequence = sequence;
    t->slot = static_cast<uint32_t>(active_.size());
    active_.push_back(t);
    skipUntil_.push_back(0);
    return *t;
}

void TweenManager::adopt(Tween& seq, Tween& child, float start) {
    child.catchUpClock();
    if (!child.parent) leaveWalk(child);
    child.parent = &seq;
    start += child.delay;
    child.delay = child.delayLeft = 0;
    seq.items.push_back({&child, start, nullptr, false});
    seq.lastInsertStart = start;
}

void TweenManager::start(Tween& t) {
    t.started = true;
    if (t.capture && t.targetAlive()) t.capture(t);
    if (t.relative)
        for (int i = 0; i < 4; ++i)
            t.to[i] += t.from[i];
    if (t.onStart) t.onStart();
}

void TweenManager::renderAt(Tween& t, float loopTime, int loopIndex) {
    dropPending(t); // this placement replaces the pending one
    if (t.isSequence) {
        renderSequence(t, loopTime);
        return;
    }
    if (!t.apply || !t.targetAlive()) return;
    float linear = t.duration > 0 ? std::clamp(loopTime / t.duration, 0.0f, 1.0f) : 1.0f;
    if (t.loopType == LoopType::Yoyo && (loopIndex % 2) == 1) linear = 1.0f - linear;
    t.apply(t, EvaluateEase(t.ease, linear), linear);
}

void TweenManager::renderSequence(Tween& s, float time) {
    for (size_t i = 0; i < s.items.size(); ++i) {
        auto& it = s.items[i];
        if (!it.tween) {
            if (!it.fired && time + kTimeEpsilon >= it.start) {
                it.fired = true;
                if (it.callback) it.callback();
            }
            continue;
        }
        Tween& c = *it.tween;
        float local = time - it.start;
        if (local + kTimeEpsilon < 0) continue;
        local = std::max(local, 0.0f);
        if (!c.started) start(c);
        float loopLen = c.loopDuration();
        float full = fullDuration(c);
        float clamped = c.loops < 0 ? local : std::min(local, full);
        int loopIndex = loopLen > 0 ? static_cast<int>(clamped / loopLen) : 0;
        float inLoop = clamped - static_cast<float>(loopIndex) * loopLen;
        if (c.loops >= 0 && loopIndex >= std::max(c.loops, 1)) {
            loopIndex = std::max(c.loops, 1) - 1;
            inLoop = loopLen;
        }
        renderAt(c, inLoop, loopIndex);
        if (c.onUpdate) c.onUpdate();
        if (c.loops >= 0 && local + kTimeEpsilon >= full && !c.completed) {
            c.completed = true;
            if (c.onComplete) c.onComplete();
        }
    }
}

void TweenManager::advance(Tween& t, float dt) {
    if (!t.playing || t.completed) return;
    if (!t.isSequence && !t.targetAlive()) { // the target is gone: end quietly
        release(t);
        return;
    }
    if (t.delayLeft > 0) {
        t.delayLeft -= dt;
        if (t.delayLeft > 0) return;
        dt = -t.delayLeft;
        t.delayLeft = 0;
    }
    if (!t.started) start(t);
    const float len = t.loopDuration();
    t.elapsed += dt;
    while (t.elapsed + kTimeEpsilon >= len) {
        int finiteLoops = std::max(t.loops, 1);
        if (t.loops >= 0 && t.completedLoops + 1 >= finiteLoops) {
            renderAt(t, len, t.completedLoops);
            if (!t.inUse) return;
            if (t.onUpdate) t.onUpdate();
            finish(t);
            return;
        }
        renderAt(t, len, t.completedLoops);
        ++t.completedLoops;
        t.elapsed -= len;
        if (t.loopType == LoopType::Incremental && !t.isSequence) {
            for (int i = 0; i < 4; ++i) {
                float d = t.to[i] - t.from[i];
                t.from[i] = t.to[i];
                t.to[i] += d;
            }
        }
        if (t.isSequence)
            for (auto& it : t.items) {
                it.fired = false;
                if (it.tween) it.tween->completed = false;
            }
        if (len <= 0) break;
    }
    // Still pending (nobody has read it since, nothing about it changed): nothing to do this frame, nor
    // in the frames of the same step before its clock reaches the end of its loop.
    if ((t.pendingOn && placementsUnseen_ && !t.onUpdate) || leavePlacementPending(t)) {
        fallAsleep(t, dt, len);
        return;
    }
    renderAt(t, t.elapsed, t.completedLoops);
    if (t.inUse && t.onUpdate) t.onUpdate();
}

// Nothing is drawn, the tween only places its target and nobody else writes that placement lazily:
// the frame's placement waits on the target until someone reads or writes it. A damage number's rise
// is read by nobody, so it costs its clock alone.
bool TweenManager::leavePlacementPending(Tween& t) {
    if (!placementsUnseen_ || !t.placesLocally || t.onUpdate || t.parent || !t.targetAlive()) return false;
    auto* target = static_cast<Transform*>(t.target);
    if (target->lazyWriter(Transform::kPosition)) return false;
    target->setLazyWriter(&t, Transform::kPosition);
    t.pendingOn = target;
    return true;
}

// Counts the frames of step `dt` that would only add to the clock, before the one whose step reaches the
// end of the loop, and where they leave it: the sums are the very ones those frames would make.
void TweenManager::fallAsleep(Tween& t, float dt, float len) {
    if (!(dt > 0) || t.delayLeft > 0 || t.parent || t.isSequence) return;
    float clock = t.elapsed;
    uint32_t frames = 0;
    for (float next = clock + dt; frames < kLongestSleep && !(next + kTimeEpsilon >= len);
         next = clock + dt) {
        clock = next;
        ++frames;
    }
    if (frames == 0) return;
    t.sleptAt = updates_;
    t.wakeAt = updates_ + frames + 1;
    t.sleepDt = dt;
    t.elapsedAtWake = clock;
    if (t.slot < active_.size() && active_[t.slot] == &t) skipUntil_[t.slot] = t.wakeAt;
}

// The updates it slept through so far: those begun since it fell asleep, this one only once the walk has
// passed it (or is over).
void TweenManager::wake(Tween& t) {
    const bool passed = !updating_ || t.slot < walkAt_;
    const uint32_t owed = updates_ - t.sleptAt - (passed ? 0 : 1);
    if (owed + 1 == t.wakeAt - t.sleptAt) {
        t.elapsed = t.elapsedAtWake;
    } else {
        for (uint32_t i = 0; i < owed; ++i)
            t.elapsed += t.sleepDt;
    }
    t.wakeAt = 0;
    if (t.slot < active_.size() && active_[t.slot] == &t) skipUntil_[t.slot] = 0;
}

void Tween::catchUpClock() {
    if (!wakeAt) return;
    if (TweenManager* m = TweenManager::current()) m->wake(*this);
}

void TweenManager::dropPending(Tween& t) {
    Transform* on = t.pendingOn;
    if (!on) return;
    t.pendingOn = nullptr;
    if (t.targetAlive()) on->releaseLazyWriter(&t);
}

void Tween::bringUpToDate() {
    if (!pendingOn) return;
    catchUpClock();
    TweenManager::current()->renderAt(*this, elapsed, completedLoops); // drops the mark first
}

void TweenManager::finish(Tween& t) {
    t.completed = true;
    auto cb = std::move(t.onComplete);
    t.onComplete = nullptr;
    uint32_t gen = t.generation;
    if (cb) cb();
    if (t.inUse && t.generation == gen) release(t);
}

void TweenManager::release(Tween& t) {
    if (!t.inUse) return;
    t.catchUpClock();
    // Killed or done: its target keeps the placement of its last frame.
    if (t.pendingOn && t.targetAlive()) t.bringUpToDate();
    dropPending(t);
    for (auto& it : t.items)
        if (it.tween) release(*it.tween);
    if (!t.parent) leaveWalk(t);
    t.reset();
    free_.push_back(&t);
}

void TweenManager::kill(Tween& t, bool complete) {
    if (!t.inUse || t.parent) return; // tweens inside a sequence live and die with it
    t.catchUpClock();
    if (complete) {
        this->complete(t);
        return;
    }
    release(t);
}

void TweenManager::complete(Tween& t) {
    // A completion asked for from the tween's own update callback runs once.
    if (!t.inUse || t.parent || t.completed) return;
    t.catchUpClock();
    t.completed = true;
    if (!t.started) start(t);
    int last = t.loops < 0 ? t.completedLoops : std::max(t.loops, 1) - 1;
    renderAt(t, t.loopDuration(), last);
    if (t.inUse && t.onUpdate) t.onUpdate();
    if (t.inUse) finish(t);
}

void TweenManager::gotoTime(Tween& t, float seconds) {
    if (!t.inUse) return;
    t.catchUpClock();
    if (!t.started) start(t);
    float len = t.loopDuration();
    int loopIndex = len > 0 ? static_cast<int>(seconds / len) : 0;
    if (t.loops >= 0) loopIndex = std::min(loopIndex, std::max(t.loops, 1) - 1);
    float inLoop = std::min(seconds - static_cast<float>(loopIndex) * len, len);
    t.completedLoops = loopIndex;
    t.elapsed = inLoop;
    renderAt(t, inLoop, loopIndex);
}

void TweenManager::update(float dt, float unscaledDt) {
    ++updates_;
    // What is known of the sleepers holds while the steps are the same and no target can have died.
    if (dt != lastStep_[0] || unscaledDt != lastStep_[1] || Object::deaths() != lastDeaths_ ||
        !placementsUnseen_) {
        std::fill(skipUntil_.begin(), skipUntil_.end(), 0);
        lastStep_[0] = dt;
        lastStep_[1] = unscaledDt;
        lastDeaths_ = Object::deaths();
    }
    updating_ = true;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        if (skipUntil_[i] > updates_) continue;
        walkAt_ = i;
        Tween* t = active_[i];
        if (!t || !t->inUse) continue;
        const float step = t->unscaled ? unscaledDt : dt;
        if (t->wakeAt) {
            if (t->wakeAt > updates_ && step == t->sleepDt && t->playing && t->targetAlive() &&
                placementsUnseen_) {
                skipUntil_[i] = t->wakeAt;
                continue;
            }
            wake(*t);
        }
        advance(*t, step);
    }
    walkAt_ = n;
    updating_ = false;
    compact();
    if (firstFrame_)
        firstFrame_ = false;
    else if (pool_.size() < capacity_)
        topUp(kPoolShare);
}

// Its place in the walk becomes a hole the walk skips at its first look.
void TweenManager::leaveWalk(Tween& t) {
    if (t.slot >= active_.size() || active_[t.slot] != &t) return;
    active_[t.slot] = nullptr;
    skipUntil_[t.slot] = std::numeric_limits<uint32_t>::max();
    ++holes_;
    dirty_ = true;
}

// Holes are swept out once they are a good share of the list.
void TweenManager::compact() {
    if (!dirty_ || updating_ || holes_ * 4 < active_.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        Tween* t = active_[i];
        if (!t) continue;
        t->slot = static_cast<uint32_t>(kept);
        skipUntil_[kept] = skipUntil_[i];
        active_[kept++] = t;
    }
    active_.resize(kept);
    skipUntil_.resize(kept);
    dirty_ = false;
    holes_ = 0;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    for (auto* t : active_)
        if (t && t->inUse) ++n;
    return n;
}

void TweenManager::killAll() {
    for (size_t i = 0; i < active_.size(); ++i)
        if (active_[i]) release(*active_[i]);
    compact();
}
