#pragma once
#include "battle/AttackGachaList.h"
#include "data/Chara_Status.h"
#include "data/Game_Parameter.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include <memory>
#include <vector>

class EffectManager;
class SpriteRenderer;
class Texture;

// Base of every combatant (hero, monster, souls): its status, its roulette weights, its lunge and its
// dead flag; turns a drawn attack type into the matching action.
class CharaParent : public Component {
public:
    using AttackType = Game_Parameter::AttackType;

    int32_t chara_number = 0;
    Ref<SpriteRenderer> child_sprite;
    AttackGachaList attack_gacha_list;
    TweenHandle attack_anim;
    Vector3 pos;
    Ref<EffectManager> effect_manager;
    Chara_Status status;
    bool is_dead = false;
    std::shared_ptr<Texture> texture;

    bool isDead() const { return is_dead; }
    void setIsDead(bool dead) {
        is_dead = dead;
        if (dead) died();
    }

    // Carries out the drawn types in order, then the lunge once.
    void setAttackGacha(const std::vector<AttackType>& type);
    void attackAction(AttackType type);
    void autoAttack(AttackType type);

protected:
    // Engine and virtual operations, in their slot order.
    void Awake() override;

public:
    virtual void init();
    virtual void _attackAutoAnimation();
    virtual void _attackSkillAnimation();
    virtual void initAttackGachaList();
    virtual void attackActionNormal();
    virtual void attackActionHeal();
    virtual void attackActionBuff();
    virtual void attackActionDebuff();
    virtual float getGachaWaitTime();
    virtual void deadChara();

protected:
    // Each time the dead flag is set: what waits on this combatant's death hears it here.
    virtual void died() {}
    // A lunge of `dx` along the local x axis and back, unless one is running. True when it started.
    bool lunge(float dx);
    // A short colour flash of the picture: to `c` and back to white.
    void flash(SpriteRenderer& sr, Color c, float half);
    // A floating number from the pool at `p` under `layer`, showing `value`.
    static void showNumber(const Template& t, Vector3 p, GameObject* layer, double value);
};
