/*
 * Extends the shared combatant with values derived from its status and the display objects that
 * show them. setNewChara fills these before a fight, and the other operations keep them current.
 */
#pragma once
#include "battle/CharaParent.h"
#include "platform/core/Template.h"
#include <memory>
#include <vector>

class Animator;
class Image;
class Text;
class Character_Sprites;
struct Sprite;

// The hero: fighting maximum, experience curve, hit points and level on screen, the tap lunge, damage,
// heals, level-ups, and the reincarnation window after death.
class CharaController : public CharaParent {
public:
    Ref<Animator> animator;
    std::vector<std::shared_ptr<Sprite>> sprites;
    Template damage_text;
    // Layer under which both damage and heal numbers appear.
    Ref<GameObject> DamageObj;
    Template heal_text;
    Ref<Image> hp_bar;
    Ref<Image> hp_bar_back;
    // Share of max_hp left. The front bar jumps to it, while the back bar drains down to it.
    float gauge_amount = 1;
    Ref<Text> hp_text;
    Ref<Text> max_hp_text;
    Ref<GameObject> level_up_effect;
    Ref<GameObject> tensei_window;
    Ref<GameObject> tutorial_window;
    Ref<Character_Sprites> chara_sprite;
    // Fighting maximum: status.max_hp plus the passive bonus. Heals stop here.
    double max_hp = 0;
    // Experience needed at the current level; culcEXP must run after each level change.
    double max_exp = 0;
    // The level-up effect in progress, kept so a new level can stop it.
    RoutineHandle cor;

    virtual void setNewChara(const Chara_Status& cs, bool is_tensei);
    void tapAttack();
    void damage(double dmg, Vector3 p);
    void heal();
    void addExp(double exp);
    void culcEXP();
    void rewriteHPText();
    void resetMaxHP();

    void initAttackGachaList() override;
    void _attackAutoAnimation() override;
    void _attackSkillAnimation() override;
    void attackActionNormal() override;
    void attackActionHeal() override;
    void attackActionBuff() override;
    void attackActionDebuff() override;
    float getGachaWaitTime() override;
    void deadChara() override;

protected:
    void died() override;
    void Awake() override;
    void Update() override;

private:
    Routine _levelup();
    Routine _openTenseiWindow();
    void setBars(float fill);
    void standUp();
};
