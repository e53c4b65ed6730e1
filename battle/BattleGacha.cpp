/*
 * Runs a repeating turn: Update drains the wait, playGacha draws the types and builds the icon
 * tween, and finishIcons hands the draw to the owner and starts the next wait. is_gacha_play goes
 * off when a draw starts and comes back on when its icons finish or a death cuts it short. The
 * draws read running totals made by init, which has to run again after the owner's weights or wait
 * time change.
 */
#include "battle/BattleGacha.h"
#include "battle/CharaController.h"
#include "battle/CharaParent.h"
#include "battle/ObjectPool.h"
#include "data/IconSprites.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

void BattleGacha::Start() {
    box_anim = Ref<Animator>(GetComponent<Animator>());
    init();
}

void BattleGacha::init() {
    if (!target_object) return;
    default_wait_time = wait_time = target_object->getGachaWaitTime();
    // Weights become running totals: 100 and 10 in successive types give the limits 100 and 110. A
    // type without an entry gets -1, which the draw skips.
    all_rand_num = 0;
    for (int i = 0; i < Game_Parameter::kAttackTypeCount; ++i) {
        auto it = target_object->attack_gacha_list.find(static_cast<AttackType>(i));
        if (it != target_object->attack_gacha_list.end()) {
            all_rand_num += it->second;
            all_rand[i] = all_rand_num;
        } else {
            all_rand[i] = -1;
        }
    }
}

void BattleGacha::Update() {
    GameManager* gm = GameManager::Instance();
    if (is_gacha_play && !gm->is_game_wait) {
        wait_time -= Time::deltaTime();
        if (guage_bar) guage_bar->setFillAmount(1 - wait_time / default_wait_time);
        if (wait_time <= 0) {
            cor = StartCoroutine(playGacha());
        }
    }
    const bool ownerDead = target_object && target_object->isDead();
    const bool heroDead = gm->player_controller && gm->player_controller->isDead();
    // A death on either side stops the routine and restores the full wait. A tween that is already
    // running is not stopped here; its own update callback ends it when the owner dies.
    if ((ownerDead || heroDead) && cor) {
        StopCoroutine(cor);
        if (box_anim) box_anim->SetTrigger("WAIT");
        is_gacha_play = true;
        wait_time = default_wait_time;
    }
}

Routine BattleGacha::playGacha() {
    is_gacha_play = false;
    lotteryGacha();
    if (box_anim) box_anim->SetTrigger("PLAY");
    co_await WaitForSeconds{0.5f};

    Sequence seq;
    const int c = static_cast<int>(attack_list.size());
    // The icons rise from the roulette's own place on screen, turned back into a world point.
    Vector3 origin = transform().position();
    if (Camera* cam = Camera::main()) {
        Vector3 sp = cam->WorldToScreenPoint(origin);
        origin = cam->ScreenToWorldPoint(sp);
    }
    for (int i = 0; i < c && i < static_cast<int>(attack_icons.size()); ++i) {
        GameObject* icon = attack_icons[i].get();
        if (!icon) continue;
        if (auto* sr = icon->GetComponent<SpriteRenderer>()) sr->sprite = getIconSprite(attack_list[i]);
        icon->transform().setPosition({origin.x, origin.y + 50, 0});
        icon->SetActive(true);
        Vector3 lp = icon->transform().localPosition();
        // Spreads the icons 80 apart around the middle: three of them get x offsets of -80, 0 and
        // 80. Joined tweens run together, so all rise at once.
        seq.Join(
            Tweens::LocalMove(icon->transform(), {lp.x + 40 + 80.0f * i - 40.0f * c, lp.y + 100, 0}, 0.5f)
                .SetEase(Ease::InOutBack));
    }
    // Stretches the sequence to 1.1 seconds. The flights inserted at 0.5 start as the rise ends
    // and land at 1.0, just before completion.
    seq.AppendInterval(0.6f);
    if (target_object) {
        Vector3 to = target_object->transform().position();
        for (int i = 0; i < c && i < static_cast<int>(attack_icons.size()); ++i) {
            GameObject* icon = attack_icons[i].get();
            if (!icon) continue;
            // Separate eases for x and y bend the path instead of drawing a straight line.
            seq.Insert(0.5f, Tweens::MoveX(icon->transform(), to.x, 0.5f).SetEase(Ease::InQuad));
            seq.Insert(0.5f, Tweens::MoveY(icon->transform(), to.y, 0.5f).SetEase(Ease::InOutBack));
        }
    }
    icon_animation = seq;
    icon_animation.OnUpdate([this] {
        // Completing early still runs finishIcons, which hides the icons and readies the next
        // turn.
        if (target_object && target_object->isDead()) icon_animation.Complete();
    });
    icon_animation.OnComplete([this] { finishIcons(); });
}

void BattleGacha::finishIcons() {
    for (int i = 0; i < static_cast<int>(attack_list.size()) && i < static_cast<int>(attack_icons.size());
         ++i) {
        GameObject* icon = attack_icons[i].get();
        if (!icon) continue;
        if (attack_icon_effect)
            ObjectPool::instance().GetSceneObject(attack_icon_effect, icon->transform().position(),
                                                  Quaternion::identity(), nullptr);
        icon->SetActive(false);
    }
    // The whole draw is passed on, even when it is longer than the icon list. A dead owner gets no
    // attack, but the turn still counts and the wait restarts.
    if (target_object && !target_object->isDead()) target_object->setAttackGacha(attack_list);
    if (box_anim) box_anim->SetTrigger("WAIT");
    wait_time = default_wait_time;
    is_gacha_play = true;
    ++turns;
    icon_animation = TweenHandle(); // the sequence ends with this completion
}

void BattleGacha::lotteryGacha() {
    attack_list.clear();
    next_wait_time = 0;
    // The integer range leaves out its upper end, hence the + 1: a maximum of 3 draws one to three
    // types. Picks are independent, so a type can repeat.
    const int count = Random::Range(1, max_attack_num + 1);
    for (int i = 0; i < count; ++i)
        attack_list.push_back(_lotteryGacha(target_object.get()));
}

BattleGacha::AttackType BattleGacha::_lotteryGacha(CharaParent*) {
    const float r = Random::Range(0.0f, all_rand_num);
    // Takes the first limit that reaches r: with limits 100 and 110, 104 falls to the second. A
    // zero weight adds nothing to the total, so it is not picked; with no positive weight at all,
    // the result is normal.
    for (int i = 0; i < Game_Parameter::kAttackTypeCount; ++i)
        if (all_rand[i] > 0 && all_rand[i] >= r) return static_cast<AttackType>(i);
    return Game_Parameter::normal;
}

std::shared_ptr<Sprite> BattleGacha::getIconSprite(AttackType type) const {
    if (!icon_sprites) return nullptr;
    switch (type) {
    case Game_Parameter::normal:
        return icon_sprites->player_attack;
    case Game_Parameter::heal:
        return icon_sprites->player_heal;
    case Game_Parameter::buff:
        return icon_sprites->player_buf;
    case Game_Parameter::debuff:
        return icon_sprites->player_debuf;
    default:
        return nullptr;
    }
}
