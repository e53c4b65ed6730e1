#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Material;
class ParticleSystem;

// Animates the main texture of a particle effect's own material: a uvX × uvY sprite sheet played left to
// right, top row first (optionally once, holding the last frame), or a vertical scroll.
class MeshAnime : public Component {
public:
    bool onceFlg = false;
    bool offsetAnimeYFlg = false;
    Material* thisMaterial = nullptr; // the renderer's own instance, taken on the first frame
    float offsetSpd = 1;              // texture heights per second
    float animeSpeed = 30;            // sheet frames per second
    int uvX = 1;
    int uvY = 1;
    Vector2 initOffset{0, 0}; // the held last frame in once mode; (0, 0) = none yet
    float delay = 0;
    float delayBck = 0;
    float timer = 0;
    Ref<ParticleSystem> thisPS;
    Vector2 size{};
    Vector2 mainTextureOffset{0, 0};

protected:
    void Start() override;
    void Update() override;

private:
    void scroll();
    void sheet();
    bool broken_ = false;
};
