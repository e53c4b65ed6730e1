#pragma once
#include "data/Game_Parameter.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include <array>
#include <memory>
#include <vector>

class CharaParent;
class Animator;
class Image;
class IconSprites;
class Canvas;
struct Sprite;

// The attack roulette of one combatant: a wait gauge, then one to N attack types drawn by weight, shown
// as icons that rise from the box and fly to their owner, who then carries them out together.
class BattleGacha : public Component {
public:
    using AttackType = Game_Parameter::AttackType;

    Ref<CharaParent> target_object;
    Ref<Animator> box_anim;
    Ref<Image> guage_bar;
    float default_wait_time = 1;
    float next_wait_time = 0;
    float wait_time = 0;
    bool is_gacha_play = true;
    int32_t max_attack_num = 3;
    std::array<float, Game_Parameter::kAttackTypeCount> all_rand{};
    float all_rand_num = 0;
    std::vector<AttackType> attack_list;
    std::vector<Ref<GameObject>> attack_icons;
    Ref<IconSprites> icon_sprites;
    Ref<Canvas> canvas;
    Template attack_icon_effect;
    RoutineHandle cor;
    TweenHandle icon_animation;

    void init();
    void setMaxAttackNum(int num) { max_attack_num = num; }
    Routine playGacha();
    void lotteryGacha();
    AttackType _lotteryGacha(CharaParent* obj);
    std::shared_ptr<Sprite> getIconSprite(AttackType type) const;

    // Turns completed (reports and tests).
    int64_t turns = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void finishIcons();
};
