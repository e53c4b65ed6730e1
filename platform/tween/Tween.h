#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum class LoopType { Restart, Yoyo, Incremental };

class TweenManager;

// One animated value (or a sequence of tweens). Pooled by the manager; reached through TweenHandle.
struct Tween final : Transform::Writer {
    using Apply = void (*)(Tween&, float eased, float linear);
    using Capture = void (*)(Tween&);

    // What every frame's advance reads comes first, so a tween costs the frame as few cache lines as
    // it can: identity, state and timing, then the target and its values.
    uint32_t generation = 0;
    bool inUse = false;
    bool isSequence = false;
    bool unscaled = false;
    bool started = false;
    bool playing = true;
    bool completed = false;
    bool relative = false; // `to` is an offset from the start value
    // Its apply writes its target Transform's local position and nothing else (moves and jumps).
    bool placesLocally = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float duration = 0;
    float delay = 0;
    float elapsed = 0; // within the current loop, delay excluded
    float delayLeft = 0;
    int loops = 1; // -1: forever
    int completedLoops = 0;
    Tween* parent = nullptr; // the sequence that drives this tween
    // A pending tween (see bringUpToDate) whose clock is all a frame changes sleeps: the manager skips it
    // in the updates after `sleptAt` until `wakeAt`, whose step reaches the end of its loop, as long as the
    // step stays `sleepDt`. Before anyone looks at it, its clock is given the steps it slept through, one at
    // a time as the frames would have added them (`elapsedAtWake` is their sum over the whole sleep).
    uint32_t sleptAt = 0;
    uint32_t wakeAt = 0; // 0: awake
    float sleepDt = 0;
    float elapsedAtWake = 0;
    uint32_t slot = 0; // its place in the manager's list of running tweens

    // target
    void* target = nullptr;
    std::shared_ptr<LifeToken> life; // none: no target to outlive
    Capture capture = nullptr;       // reads the start value when the tween first runs
    Apply apply = nullptr;
    float from[4]{}, to[4]{}, extra[4]{};
    std::function<void()> onUpdate;
    std::vector<Vector3> points; // shake way points
    std::function<void(float)> floatSetter;
    std::function<float()> floatGetter;

    std::function<void()> onComplete;
    std::function<void()> onStart;

    // sequence content
    struct Item {
        Tween* tween = nullptr; // null for a callback or an interval
        float start = 0;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    float lastInsertStart = 0;

    bool targetAlive() const { return !life || life->alive; }
    // In a run that draws nothing, a tween that only places its target leaves the frame's placement
    // pending on the target (its lazy writer) and writes it when someone reads or writes that placement.
    void bringUpToDate() override;
    Transform* pendingOn = nullptr;
    void catchUpClock();
    float loopDuration() const;
    void reset();
};

// A safe reference to a pooled tween: it notices when the tween has ended and its slot was reused.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween* t) : t_(t), gen_(t ? t->generation : 0) {}

    bool valid() const { return t_ && t_->inUse && t_->generation == gen_; }
    explicit operator bool() const { return valid(); }
    bool IsPlaying() const { return valid() && t_->playing && !t_->completed; }
    bool IsActive() const { return valid(); }

    TweenHandle& SetEase(Ease e);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetRelative(bool relative = true);
    // Real time instead of game time.
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& OnComplete(std::function<void()> f);
    TweenHandle& OnUpdate(std::function<void()> f);
    TweenHandle& OnStart(std::function<void()> f);

    void Kill(bool complete = false);
    void Complete();
    // Jumps to the end of the current (or, with all loops, the last) loop without ending the tween.
    void Goto(float seconds, bool andPlay = false);
    void GotoEnd();
    void Pause();
    void Play();
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;

    Tween* get() const { return valid() ? t_ : nullptr; }

private:
    // The tween, its clock brought up to date; null when it has ended.
    Tween* live() const;
    Tween* t_ = nullptr;
    uint32_t gen_ = 0;
};
