#pragma once
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"
#include <vector>

class Rigidbody2D;
class SpriteRenderer;

// An experience ball: pops out of the monster, falls, flies to the experience bar and adds its
// experience to the hero when it arrives.
class ExpBallController : public Component {
public:
    double exp = 0;
    Ref<GameObject> exp_point; // the bar's UI object (tag "ExpBar")
    Ref<Rigidbody2D> rig;
    Ref<SpriteRenderer> sp;
    Ref<GameObject> move_effect;
    Ref<GameObject> kira_effect;
    bool is_added = false;
    TweenHandle tween;

    void enemyDrop(double e);
    // The hero has died: the balls in the air stop where they are and give their experience at once.
    static void heroDied();
    ~ExpBallController() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine flight(float t);
    Routine arrival();
    void stopWaiting();

    // Balls in the air wait for the hero's death asleep rather than asking every frame.
    static inline std::vector<ExpBallController*> waiting_;
    bool waiting = false;
};
