#pragma once
#include "battle/CharaParent.h"

class Animator;
class Texture;

// A soul: a character of an earlier life. It waits at a spot of the soul area, and on its own timer jumps
// onto the monster, hits it and jumps back to a new spot.
class SoulController : public CharaParent {
public:
    Ref<Animator> animator;
    float attack_time = 1;
    Ref<GameObject> enemy_object;
    bool is_attack = false;
    bool is_play_stop = false;
    float attack_wait_time = 0;
    Vector3 rand_pos;
    Vector3 rand_pos2;

    void init() override;
    void attackActionNormal() override;

    virtual void setNewChara(const Chara_Status& cs);
    void setTexture(std::shared_ptr<Texture> t);
    void setEnabled();
    Routine _play();

    // The right edge of the soul area for the screen shape.
    static float rightEdge();

    // Asleep until its attack comes due, the frames of its wait replayed.
    void catchUp() override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    Vector3 randomSpot() const;
    void hit();
    void sleepUntilDue();
    uint64_t synced_ = 0;   // the update passes its wait has counted
    bool standing_ = false; // asleep while the battle stands still: its wait does not count
};
