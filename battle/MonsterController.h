/*
 * Declares the monster's side of the battle: entry points for damage and healing, stage changes,
 * and overrides of the CharaParent hooks for attacking and dying. A new game goes through the same
 * init() as any other setup, so a field that init() leaves alone carries over.
 */
#pragma once
#include "battle/CharaParent.h"
#include "data/Stage_Master.h"
#include "platform/core/Template.h"

class Monster_Sprites;
class BattleGacha;
class Image;

// The one monster on the field; the same object is reused for every stage.
class MonsterController : public CharaParent {
public:
    Ref<Monster_Sprites> chara_sprites;
    Template damage_text;
    Template damage_text_friend;
    Ref<GameObject> DamageObj;
    Template heal_text;
    Template skill_damage_text;
    Ref<BattleGacha> battle_gacha;
    Ref<Image> hp_bar;
    Ref<Image> hp_bar_back;
    float gauge_amount = 1;
    Stage_Master stage_master;
    bool is_boss = false;
    bool is_strong = false;
    Template diamond;

    void init() override;
    virtual void setCharaNum();
    void setLoadData(const Chara_Status& c);
    void damage(double dmg, Vector3 p, bool is_friend);
    void skillDamage(double dmg, Vector3 p);
    void heal();
    void dropDiamond(int num);
    void tensei();
    void setNextStage();
    void newGame() { init(); }

    void initAttackGachaList() override;
    void _attackAutoAnimation() override;
    void _attackSkillAnimation() override;
    void attackActionNormal() override;
    void attackActionHeal() override;
    void attackActionBuff() override;
    void attackActionDebuff() override;
    void deadChara() override;

    // Monsters killed and damage taken since start (headless report).
    int64_t killed = 0;
    // Only differences between two readings measure a stretch of play: the battle benchmark
    // subtracts the value from before its taps.
    double damage_taken = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void setKind(int stage);
    void _damage(double d, int drop_num);
    void setVisible(bool v);
    // Both arguments are taken by value, so the coroutine keeps its own copies while it is
    // suspended.
    Routine dropExpBall(double e, int drop_num);
    Routine _deadChara();
    RoutineHandle dead_cor_;
};
