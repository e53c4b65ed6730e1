#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"

class CameraShake;
class CharaController;
class MonsterController;

// Turns taps into tap attacks and every normal attack and the skill into an effect plus a damage call;
// shows the heal, buff, debuff and defeat effects.
class EffectManager : public Component {
public:
    Template tap_attack_effect;
    Template auto_attack_effect;
    Template friend_attack_effect;
    Template enemy_attack_effect;
    Template skill_attack_effect;
    Ref<GameObject> player_object;
    Ref<GameObject> enemy_object;
    Template heal_effect;
    Template buff_effect;
    Template debuff_effect;
    Template defeat_enemy_effect;
    Template defeat_boss_effect;
    Ref<CameraShake> main_camera;
    float rand_x = 0;
    float rand_y = 0;
    Ref<CharaController> chara_controller;
    Ref<MonsterController> monster_controller;

    void turnAttack();
    void friendAttack(Vector3 p, double atk);
    void enemyAttack();
    void skillEffect();
    void healEffect(bool is_player);
    void buffEffect(bool is_player);
    void debuffEffect(bool is_player);
    void defeatEnemy();
    void defeatBossEnemy();

    // Taps that became attacks (headless report).
    int64_t taps = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void tapAttack();
    Vector3 hitPointNear(const Transform& target);
    void showEffect(const Template& t, Vector3 at);
    Routine _skillEffect();
};
