/*
 * Keeps the hero's numbers, bars, texts and save in step. setNewChara loads a status and rebuilds
 * what derives from it (fighting maximum, experience limit, weights), which damage, heal and
 * addExp then work from. Death goes through deadChara, which lays the hero down and opens the
 * reincarnation window; setNewChara with is_tensei set begins the next life.
 */
#include "battle/CharaController.h"
#include "audio/Audio_Manager.h"
#include "battle/EffectManager.h"
#include "battle/ExpBallController.h"
#include "battle/ObjectPool.h"
#include "data/Character_Sprites.h"
#include "effects/OverrideSprite.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include <cmath>

void CharaController::Awake() {
    CharaParent::Awake();
    animator = Ref<Animator>(GetComponent<Animator>());
}

void CharaController::setBars(float fill) {
    if (hp_bar) hp_bar->setFillAmount(fill);
    if (hp_bar_back) hp_bar_back->setFillAmount(fill);
}

void CharaController::setNewChara(const Chara_Status& cs, bool is_tensei) {
    GameManager* gm = GameManager::Instance();
    status = cs.Clone();
    if (auto* ov = GetComponent<OverrideSprite>(); ov && chara_sprite)
        ov->setOverrideTexture(chara_sprite->getDotTexture(cs.texutre_id));
    if (is_tensei) {
        is_dead = false;
        standUp();
        // status.max_hp stays free of the passive bonus, so the fighting maximum can be worked out
        // again at any time without counting the bonus twice.
        max_hp = status.max_hp + gm->passive_skill_hp;
        status.hp = max_hp;
        gauge_amount = 1;
        setBars(1);
    } else {
        // A hero already marked dead goes through death again, which brings back the game wait,
        // the down pose and the window.
        if (is_dead) deadChara();
        max_hp = status.max_hp + gm->passive_skill_hp;
        gauge_amount = static_cast<float>(status.hp) / static_cast<float>(max_hp);
        setBars(gauge_amount);
    }
    // The limit has to fit the new level before addExp compares against it. Adding 0 still levels
    // up a hero whose experience already suffices, and it refreshes the level display and saves.
    culcEXP();
    addExp(0);
    initAttackGachaList();
    rewriteHPText();
}

// The down pose turns the body and dims it, and the standing clip animates neither: a new life clears
// both itself, so it stands at once even when the old one was restored lying down.
void CharaController::standUp() {
    if (animator) {
        // Update may have left a DOWN trigger pending, which could lay the new life down again.
        animator->ResetTrigger("DOWN");
        animator->SetTrigger("NORMAL");
    }
    transform().setLocalRotation(Quaternion::identity());
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->setColor(Color::white());
}

void CharaController::initAttackGachaList() {
    // With 100 against 10, about one draw in eleven is a heal.
    attack_gacha_list.clear();
    attack_gacha_list[Game_Parameter::normal] = 100;
    attack_gacha_list[Game_Parameter::heal] = 10;
}

void CharaController::culcEXP() {
    double lv = status.level;
    // Grows as level to the power 1.4: level 1 needs 100, level 10 about 2512.
    max_exp = std::pow(lv, 0.4) * lv * 100.0;
}

// Gains at most one level per call. At level 1, holding 90 and gaining 30 gives level 2 with 20
// left over; a larger remainder waits in status.exp for the next call.
void CharaController::addExp(double e) {
    GameManager* gm = GameManager::Instance();
    gm->exp_gained += e;
    status.exp += e;
    const double x = status.exp;
    if (x >= max_exp && status.level < Chara_Status::kMaxLevel) { // saturates at the highest level
        status.level += 1;
        status.exp = 0;
        status.atk += status.next_atk;
        status.def += status.next_def;
        status.hp += status.next_hp;
        status.max_hp += status.next_hp;
        max_hp += status.next_hp;
        if (is_dead) status.hp = 0; // a dead hero does not come back by levelling
        rewriteHPText();
        // Must come before culcEXP, which replaces max_exp with the next level's need.
        if (x - max_exp > 0) status.exp = x - max_exp;
        culcEXP();
        // An effect still running is stopped first, so two routines never shrink the same object.
        if (cor) {
            StopCoroutine(cor);
            if (level_up_effect) level_up_effect->SetActive(false);
        }
        cor = StartCoroutine(_levelup());
    }
    gm->setLv(status.level, status.exp, max_exp);
    SaveManager::Instance()->savePlayer();
}

Routine CharaController::_levelup() {
    if (!level_up_effect) co_return;
    GameObject& fx = *level_up_effect;
    fx.SetActive(true);
    fx.transform().setLocalScale({2, 2, 2});
    Audio_Manager::Instance()->playSE(33);
    co_await WaitForSeconds{0.8f};
    for (;;) {
        Vector3 s = fx.transform().localScale();
        float d = 9 * Time::deltaTime();
        // All three axes start at 2 and lose the same amount, so testing x is enough. At 9 per
        // second the effect is gone in about 0.22 seconds.
        s = {s.x - d, s.y - d, s.z - d};
        fx.transform().setLocalScale(s);
        if (s.x <= 0) {
            fx.SetActive(false);
            co_return;
        }
        co_await WaitForEndOfFrame{};
    }
}

void CharaController::rewriteHPText() {
    if (hp_text) hp_text->setText(NumberFormat::general(status.getHP()));
    if (max_hp_text) max_hp_text->setText(NumberFormat::general(max_hp));
}

void CharaController::resetMaxHP() {
    max_hp = status.max_hp + GameManager::Instance()->passive_skill_hp;
    // Hit points stay as they are and only their share moves: 150 of 200 fills 0.75, of 250 only
    // 0.6.
    gauge_amount = static_cast<float>(status.hp) / static_cast<float>(max_hp);
    if (hp_bar) hp_bar->setFillAmount(gauge_amount);
    rewriteHPText();
}

void CharaController::Update() {
    // The back bar trails the front one, losing 0.3 of its width per second, so a hit that takes
    // 30% drains in about a second.
    if (hp_bar_back && hp_bar_back->fillAmount() > gauge_amount)
        hp_bar_back->setFillAmount(hp_bar_back->fillAmount() - 0.3f * Time::deltaTime());
    // Repeated until the down state is reached, since the killing blow also sets DAMAGE.
    if (is_dead && animator && !animator->GetCurrentAnimatorStateInfo(0).IsName("down"))
        animator->SetTrigger("DOWN");
}

// A tap only plays the lunge and saves; the attack actions come from the roulette.
void CharaController::tapAttack() {
    if (GameManager::Instance()->is_game_wait) return;
    _attackAutoAnimation();
    SaveManager::Instance()->savePlayer();
}

void CharaController::_attackAutoAnimation() {
    if (attack_anim.IsPlaying() || is_dead) return;
    if (animator) animator->SetTrigger("ATTACK");
    lunge(-100);
}

void CharaController::_attackSkillAnimation() {}

void CharaController::attackActionNormal() {
    if (effect_manager) effect_manager->turnAttack();
}

void CharaController::attackActionHeal() {
    if (effect_manager) effect_manager->healEffect(true);
    heal();
}

void CharaController::attackActionBuff() {
    if (effect_manager) effect_manager->buffEffect(true);
}

void CharaController::attackActionDebuff() {
    if (effect_manager) effect_manager->debuffEffect(true);
}

// The roulette counts this down as seconds, so a larger value means a slower hero.
float CharaController::getGachaWaitTime() {
    return status.getSPDAll();
}

void CharaController::damage(double dmg, Vector3 p) {
    // Rounded up, so a hit of 0.2 costs a whole point.
    const double d = std::ceil(dmg);
    if (Game_Parameter::is_damage_text) showNumber(damage_text, p, DamageObj.get(), d);
    if (!is_dead && animator) animator->SetTrigger("DAMAGE");
    if (auto* sr = GetComponent<SpriteRenderer>()) flash(*sr, {1, 0, 0, 1}, 0.05f);
    status.hp -= d;
    if (status.hp <= 0) status.hp = 0;
    gauge_amount = static_cast<float>(status.hp) / static_cast<float>(max_hp);
    if (hp_bar) hp_bar->setFillAmount(gauge_amount);
    // Hits on a dead hero change the numbers but do not start a second death.
    if (!is_dead && status.hp <= 0) deadChara();
    rewriteHPText();
    SaveManager::Instance()->savePlayer();
}

void CharaController::heal() {
    if (is_dead) return;
    if (auto* sr = GetComponent<SpriteRenderer>()) flash(*sr, {0, 0.3f, 0, 1}, 0.3f);
    // A tenth of the fighting maximum plus the passive bonus, rounded up: 105 and 2 give 13. The
    // floating number shows this amount even when the cap below cuts the gain.
    const double a = std::ceil(max_hp / 10.0 + GameManager::Instance()->passive_skill_heal);
    status.hp += a;
    if (status.hp >= max_hp) status.hp = max_hp;
    gauge_amount = static_cast<float>(status.hp) / static_cast<float>(max_hp);
    if (hp_bar) hp_bar->setFillAmount(gauge_amount);
    rewriteHPText();
    Vector3 w = transform().position();
    float ox = Random::Range(-100.0f, 100.0f);
    float oy = Random::Range(-100.0f, 100.0f);
    if (Game_Parameter::is_damage_text) showNumber(heal_text, {w.x + ox, w.y + oy, 0}, DamageObj.get(), a);
    Audio_Manager::Instance()->playSE(33);
    SaveManager::Instance()->savePlayer();
}

void CharaController::died() {
    ExpBallController::heroDied();
}

void CharaController::deadChara() {
    // The base sets is_dead and the game wait first, so the roulette gauge already stands still
    // during the second before the window opens.
    CharaParent::deadChara();
    if (animator) animator->SetTrigger("DOWN");
    StartCoroutine(_openTenseiWindow());
}

Routine CharaController::_openTenseiWindow() {
    co_await WaitForSeconds{1};
    if (tensei_window) tensei_window->SetActive(true);
    if (tutorial_window) tutorial_window->SetActive(false);
}
