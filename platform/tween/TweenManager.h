#pragma once
#include "platform/tween/Tween.h"
#include <memory>
#include <vector>

// Runs every tween once a frame (after the routines). Tweens are pooled: making one allocates nothing
// once the pool has grown to the game's needs. The pool is not made at once: the first frame makes only
// the tweens it uses, and the frames after it fill the pool up a share at a time, so the game's first
// picture does not wait for 600 tweens nobody has asked for yet.
class TweenManager {
public:
    explicit TweenManager(size_t tweenCapacity = 500, size_t sequenceCapacity = 100);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* current() { return current_; }

    // The pool grows to this size over the first frames (see above); it only ever grows.
    void setCapacity(size_t tweens, size_t sequences);
    Tween& create(bool sequence = false);
    void update(float deltaTime, float unscaledDeltaTime);

    void kill(Tween& t, bool complete);
    void complete(Tween& t);
    void gotoTime(Tween& t, float seconds);
    // Adds a tween to a sequence; it stops running on its own.
    void adopt(Tween& sequence, Tween& child, float start);

    size_t activeCount() const;
    size_t pooledCount() const { return pool_.size(); }
    void killAll();

    static float fullDuration(const Tween& t);

    // In a run that draws nothing, tweens that only place their target write the placement when it is
    // read or written, not every frame (see Tween::bringUpToDate).
    static void setPlacementsUnseen(bool on) { placementsUnseen_ = on; }

private:
    friend struct Tween;
    void start(Tween& t);
    bool leavePlacementPending(Tween& t);
    void fallAsleep(Tween& t, float dt, float len);
    void wake(Tween& t);
    static void dropPending(Tween& t);
    void advance(Tween& t, float dt);
    void renderAt(Tween& t, float loopTime, int loopIndex);
    void renderSequence(Tween& s, float time);
    void release(Tween& t);
    void finish(Tween& t);
    void compact();
    void leaveWalk(Tween& t);
    Tween& makePooled();
    void topUp(size_t count);

    static inline TweenManager* current_ = nullptr;
    static inline bool placementsUnseen_ = false;
    std::vector<std::unique_ptr<Tween>> pool_;
    std::vector<Tween*> free_;
    std::vector<Tween*> active_;
    // Beside each running tween: the update up to which it is known to sleep (see Tween::wakeAt). The walk
    // of an update reads this alone for a sleeping tween. It is forgotten when the step changes or an
    // object dies, and the tween itself is then asked again.
    std::vector<uint32_t> skipUntil_;
    size_t holes_ = 0;
    uint32_t updates_ = 0; // updates begun
    size_t walkAt_ = 0;    // the place the walk of the current update has reached
    float lastStep_[2] = {-1, -1};
    uint64_t lastDeaths_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
    size_t capacity_ = 0;    // what the pool grows to
    bool firstFrame_ = true; // the pool is not filled up during the first frame's update
};
