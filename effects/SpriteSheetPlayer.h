#pragma once
#include "platform/core/Component.h"
#include <cstdint>
#include <memory>
#include <vector>

struct Sprite;
class Image;
class SpriteRenderer;

// Flips a sprite renderer through the frames of a sheet. A sheet that plays once hands its object back
// (deactivates it) after the last frame, so effects taken from the pool return by themselves.
//
// In a run that draws nothing a looping sheet, which never hands anything back, sleeps: it counts its
// frames only when someone asks (frame(), or the window drawing again), with the same steps, so the frame
// and picture then are those every frame would have made. A sheet that plays once runs every frame, so
// its end comes on time.
class SpriteSheetPlayer : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> frames;
    float fps = 12;
    bool loop = false;
    bool deactivateAtEnd = true;
    // What is handed back at the end: its own object when unset (a picture on a child names the effect).
    Ref<GameObject> handBack;

    int frame() const;
    void catchUp() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void show(int f);
    int shownAt(int64_t f) const;
    double time_ = 0; // a looping sheet can play for weeks: a float would stop counting
    int frame_ = 0;
    bool stale_ = false; // frame_ moved on and the picture was left as it was (nothing is drawn)
    // Asleep: the update passes accounted for, and after it was switched off, the pass it stopped at.
    uint64_t synced_ = 0;
    uint64_t until_ = UINT64_MAX;
    // The picture component of the object, as found under the scene's component epoch `lookedUp_`.
    uint64_t lookedUp_ = 0;
    SpriteRenderer* renderer_ = nullptr;
    Image* image_ = nullptr;
};
