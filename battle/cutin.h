#pragma once
#include "platform/core/Component.h"

class EffectManager;
class Character_Sprites;
class SpriteRenderer;

// The skill cut-in: the hero's face slides in; its animation calls faceAnim() and then endEffect(),
// which sets off the skill attack.
class cutin : public Component {
public:
    Ref<EffectManager> effect_manager;
    Ref<Character_Sprites> chara_sprite;
    Ref<SpriteRenderer> face;

    void faceAnim();
    void endEffect();

    // Where the face rests for a hero picture, before the slide.
    static Vector2 facePlace(int texutre_id);

protected:
    void OnEnable() override;
};
