#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include <memory>

// A floating object of the gacha show: drifts up and down around the height it was activated at, and
// on cue stops drifting and plays its animation (which calls ChangeSprite and AnimationEndOpen).
class MoveObject : public Component {
public:
    float x = 0;
    float y = 0;
    TweenHandle tweener;
    std::shared_ptr<Sprite> sprite;
    Ref<GameObject> Star;

    void NextAnimUP();
    void NextAnimDown();
    // After `time` seconds the drifting stops and the animation plays; `s` is what ChangeSprite shows.
    void setAnimationEndProcess(float time, std::shared_ptr<Sprite> s);
    void setRareStar(GameObject& g);
    // Called from the object's own animation.
    void AnimationEndOpen();
    void ChangeSprite();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine _animationEnd(float time);
    void bob(float r);
};
