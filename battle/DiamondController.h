#pragma once
#include "platform/core/Component.h"

class Rigidbody2D;
class SpriteRenderer;

// A diamond worth one: pops out, falls, flies to the diamond counter and is added when it arrives.
class DiamondController : public Component {
public:
    Ref<GameObject> jewel_point; // tag "Jewel_Point"
    Ref<Rigidbody2D> rig;
    Ref<SpriteRenderer> sp;

    void enemyDrop();
    void fairyDrop();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void launch(int fx, int fy, float t);
    Routine flight(float t);
    Routine arrival();
};
