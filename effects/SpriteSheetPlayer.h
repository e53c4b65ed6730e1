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
class SpriteSheetPlayer : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> frames;
    float fps = 12;
    bool loop = false;
    bool deactivateAtEnd = true;
    // What is handed back at the end: its own object when unset (a picture on a child names the effect).
    Ref<GameObject> handBack;

    int frame() const { return frame_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void show(int f);
    double time_ = 0; // a looping sheet can play for weeks: a float would stop counting
    int frame_ = 0;
    // The picture component of the object, as found under the scene's component epoch `lookedUp_`.
    uint64_t lookedUp_ = 0;
    SpriteRenderer* renderer_ = nullptr;
    Image* image_ = nullptr;
};
