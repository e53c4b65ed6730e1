/*
 * One object plays the monster of every stage: init rolls its stats from now_stage, hits wear it
 * down, and its death routine pays out, clears the stage and calls init again. Normal and skill
 * hits meet in _damage, which lowers the front bar at once, drops experience, starts the death and
 * saves; Update lets the back bar drain after it. For a saved monster, setLoadData takes the place
 * of the roll.
 */
#include "battle/MonsterController.h"
#include "audio/Audio_Manager.h"
#include "battle/BattleGacha.h"
#include "battle/DiamondController.h"
#include "battle/EffectManager.h"
#include "battle/ObjectPool.h"
#include "data/Monster_Sprites.h"
#include "game/GameManager.h"
#include "platform/core/Math.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include <algorithm>
#include <cmath>

void MonsterController::Awake() {
    CharaParent::Awake();
    if (GameObject* o = scene().FindWithTag("Chara_Sprites"))
        chara_sprites = Ref<Monster_Sprites>(o->GetComponent<Monster_Sprites>());
}

// Hides only the renderer. The object stays active, so the death routine can go on to the next
// stage.
void MonsterController::setVisible(bool v) {
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->setEnabled(v);
}

// Multiples of 10 are bosses, the other multiples of 5 are strong: stage 20 allows 3 attacks, 15
// allows 2 and 16 allows 1.
void MonsterController::setKind(int s) {
    is_boss = s % 10 == 0;
    is_strong = !is_boss && s % 5 == 0;
    if (battle_gacha) battle_gacha->setMaxAttackNum(is_boss ? 3 : is_strong ? 2 : 1);
}

void MonsterController::init() {
    const int s = GameManager::Instance()->now_stage;
    is_dead = false;
    setCharaNum();
    // Integer divisions make the stats step up at every 5th, 10th and 100th stage. Stage 25 gives
    // 3 * (2 + 0) + 5 + 25 = 36, so attack rolls from 126 to 144 and defence from 43.2 to 64.8.
    const float a = static_cast<float>(3 * (s / 10 + s / 100) + s / 5 + s);
    status.atk = static_cast<double>(Random::Range(a * 3.5f, a * 4.0f));
    status.def = static_cast<double>(Random::Range(a * 1.2f, a * 1.8f));
    // 64-bit: the upper end outgrows 32 bits on very deep stages.
    const int64_t base = static_cast<int64_t>(s / 10) * 30 + static_cast<int64_t>(s / 5) * 10 + 10;
    // At stage 25 base is 2 * 30 + 5 * 10 + 10 = 120, so hit points roll between 3000 and 6000
    // before the adjustment for the kind of monster.
    const int64_t lo = static_cast<int64_t>(s) * base, hi = 2 * lo;
    double hp;
    if (hi <= INT32_MAX) {
        hp = Random::Range(static_cast<int>(lo), static_cast<int>(hi));
    } else {
        hp = static_cast<double>(lo) +
             std::floor(static_cast<double>(Random::value()) * static_cast<double>(hi - lo));
        // Should value() give exactly 1, the sum would land on hi; this holds it one below.
        hp = std::min(hp, static_cast<double>(hi - 1));
    }
    // Has to come before the multipliers and initAttackGachaList, which both read the flags it
    // sets.
    setKind(s);
    if (is_boss) {
        status.atk = Mathf::RoundHalfEven(status.atk * 1.3);
        status.def = Mathf::RoundHalfEven(status.def * 1.25);
        hp = Mathf::RoundHalfEven(hp * 2.0);
        status.spd = 3;
    } else if (is_strong) {
        status.atk = Mathf::RoundHalfEven(status.atk * 1.2);
        status.def = Mathf::RoundHalfEven(status.def * 1.2);
        hp = Mathf::RoundHalfEven(hp * 1.5);
        status.spd = 4;
    } else {
        hp = Mathf::RoundHalfEven(static_cast<float>(hp) * 0.8f);
        float spd =
            Random::Range(5.0f - static_cast<float>(s) / 10.0f, 10.0f - static_cast<float>(s) / 100.0f);
        // The lower end of the roll sinks with the stage: at 25 it runs from 2.5 to 9.75, and
        // anything under 3 is raised to 3, the speed of a boss.
        status.spd = std::max(spd, 3.0f);
    }
    status.hp = hp;
    initAttackGachaList();
    // Taken after the multipliers, so the monster starts with a full gauge.
    status.max_hp = status.hp;
    gauge_amount = 1;
    if (hp_bar) hp_bar->setFillAmount(1);
    if (hp_bar_back) hp_bar_back->setFillAmount(1);
    if (battle_gacha) battle_gacha->init();
    // Saved last, when all the stats belong to the new monster.
    SaveManager::Instance()->saveEnemy();
}

void MonsterController::setCharaNum() {
    auto* sr = GetComponent<SpriteRenderer>();
    if (!chara_sprites) return;
    // Stage 1 has a fixed look. The id is stored in status because setLoadData finds the sprite
    // again from it.
    if (GameManager::Instance()->now_stage == 1) {
        if (sr) sr->sprite = chara_sprites->getMonsterSprite(0);
        status.texutre_id = 0;
    } else {
        auto sp = chara_sprites->getMonster(3, status.texutre_id);
        if (sr) sr->sprite = sp;
    }
}

void MonsterController::setLoadData(const Chara_Status& c) {
    const bool wasDead = is_dead;
    status = c.Clone();
    if (auto* sr = GetComponent<SpriteRenderer>(); sr && chara_sprites)
        sr->sprite = chara_sprites->getMonsterSprite(status.texutre_id);
    // The boss and strong flags are worked out from the stage, not read from the status, so
    // now_stage must already hold the loaded value.
    setKind(GameManager::Instance()->now_stage);
    initAttackGachaList();
    gauge_amount = static_cast<float>(status.hp) / static_cast<float>(status.max_hp);
    if (hp_bar) hp_bar->setFillAmount(gauge_amount);
    if (hp_bar_back) hp_bar_back->setFillAmount(gauge_amount);
    // A monster restored dead goes through its death from the start, so its rewards drop and the
    // stage moves on.
    if (wasDead) deadChara();
}

void MonsterController::initAttackGachaList() {
    // The object is reused, so a boss's heal entry must not pass to the ordinary monster after it.
    attack_gacha_list.clear();
    attack_gacha_list[Game_Parameter::normal] = 100;
    if (is_strong || is_boss) attack_gacha_list[Game_Parameter::heal] = 5;
}

void MonsterController::_attackAutoAnimation() {
    lunge(100);
}
void MonsterController::_attackSkillAnimation() {}

void MonsterController::attackActionNormal() {
    if (effect_manager) effect_manager->enemyAttack();
}
void MonsterController::attackActionHeal() {
    if (effect_manager) effect_manager->healEffect(false);
    heal();
}
void MonsterController::attackActionBuff() {
    if (effect_manager) effect_manager->buffEffect(false);
}
void MonsterController::attackActionDebuff() {
    if (effect_manager) effect_manager->debuffEffect(false);
}

void MonsterController::damage(double dmg, Vector3 p, bool is_friend) {
    // Rounded up before both uses, so the number shown is what is taken off: 12.1 shows and costs
    // 13.
    const double d = std::ceil(dmg);
    if (Game_Parameter::is_damage_text)
        showNumber(is_friend ? damage_text_friend : damage_text, p, DamageObj.get(), d);
    _damage(d, 1);
}

// Unlike a normal hit, the number shows even with is_damage_text off, and the experience is split
// into as many as ten balls.
void MonsterController::skillDamage(double dmg, Vector3 p) {
    const double d = std::ceil(dmg);
    showNumber(skill_damage_text, p, DamageObj.get(), d);
    _damage(d, 10);
}

void MonsterController::_damage(double d, int drop_num) {
    if (auto* sr = GetComponent<SpriteRenderer>()) flash(*sr, {1, 0, 0, 1}, 0.05f);
    status.hp -= d;
    damage_taken += d;
    gauge_amount = static_cast<float>(status.hp) / static_cast<float>(status.max_hp);
    if (hp_bar) hp_bar->setFillAmount(gauge_amount);
    // Experience equals the damage dealt, including any part beyond the hit points that were left.
    StartCoroutine(dropExpBall(d, drop_num));
    // The is_dead test keeps hits landing during the death routine from starting a second one,
    // which would clear another stage.
    if (!is_dead && status.hp <= 0) deadChara();
    SaveManager::Instance()->saveEnemy();
}

// Splits e into whole-valued balls, one per frame, with a last ball for the remainder. For 25 in
// 10 balls the share is 2.5, so ten balls of 2 drop and then one of 5. For 7 in 10 the count falls
// to 7 balls of 1.
Routine MonsterController::dropExpBall(double e, int drop_num) {
    int n = drop_num;
    if (e < n) n = static_cast<int>(e);
    if (n <= 0) co_return; // below 1 experience nothing drops
    double each = e / n;
    const double f = std::fmod(each, 1.0);
    if (f > 0) each -= f;
    GameManager* gm = GameManager::Instance();
    for (int i = 0; i < n; ++i) {
        gm->createExpBall(each, transform().position());
        co_await WaitForEndOfFrame{};
    }
    if (f > 0) {
        const double b = f * n;
        // The fraction times n can come out just under a whole number, as with 10 in 3 balls,
        // where it should be 1; the minimum of 1 keeps that ball from being worth nothing.
        gm->createExpBall(std::max(b - std::fmod(b, 1.0), 1.0), transform().position());
    }
}

void MonsterController::heal() {
    // During the death routine a heal would refill a monster that has already been beaten.
    if (is_dead) return;
    if (auto* sr = GetComponent<SpriteRenderer>()) flash(*sr, {0, 0.3f, 0, 1}, 0.3f);
    // A tenth of the maximum, rounded up: 95 gives 10.
    const double a = std::ceil(status.max_hp / 10.0);
    status.hp += a;
    if (status.hp >= status.max_hp) status.hp = status.max_hp;
    gauge_amount = static_cast<float>(status.hp) / static_cast<float>(status.max_hp);
    if (hp_bar) hp_bar->setFillAmount(gauge_amount);
    if (Game_Parameter::is_damage_text) {
        Vector3 w = transform().position();
        float ox = Random::Range(-100.0f, 100.0f);
        float oy = Random::Range(-100.0f, 100.0f);
        showNumber(heal_text, {w.x + ox, w.y + oy, 0}, DamageObj.get(), a);
    }
    Audio_Manager::Instance()->playSE(33);
}

void MonsterController::deadChara() {
    CharaParent::deadChara();
    ++killed;
    // The handle is kept so that tensei can stop the routine.
    dead_cor_ = StartCoroutine(_deadChara());
}

Routine MonsterController::_deadChara() {
    GameManager* gm = GameManager::Instance();
    Audio_Manager* audio = Audio_Manager::Instance();
    if (is_boss) {
        if (effect_manager) effect_manager->defeatBossEnemy();
        audio->playSE(8);
        float x = transform().localPosition().x;
        // 40 legs of 0.05 seconds fill the 2-second wait below, and the even count brings the
        // monster back to its starting x.
        Tweens::LocalMoveX(transform(), x - 20, 0.05f).SetLoops(40, LoopType::Yoyo);
        co_await WaitForSeconds{2};
        const int s = gm->now_stage;
        // Stage 50 gives 1000 experience in ten balls of 100. An ordinary or strong monster there
        // gives 500 in three balls and a remainder.
        StartCoroutine(dropExpBall(static_cast<double>(s) * 20, 10));
        // Every hundredth stage is sure to drop diamonds; other bosses drop one 30 percent of the
        // time.
        if (s % 100 == 0) {
            dropDiamond(Random::Range(1, 4));
        } else if (Random::Range(0.0f, 100.0f) < 30) {
            dropDiamond(1);
        }
        setVisible(false);
        audio->playSE(32);
        co_await WaitForSeconds{2};
        setNextStage();
    } else {
        if (effect_manager) effect_manager->defeatEnemy();
        co_await WaitForSeconds{0.1f};
        setVisible(false);
        audio->playSE(31);
        StartCoroutine(dropExpBall(static_cast<double>(gm->now_stage) * 10, 3));
        co_await WaitForSeconds{0.5f};
        setNextStage();
    }
}

void MonsterController::dropDiamond(int num) {
    if (!diamond) return;
    for (int i = 0; i < num; ++i) {
        GameObject& d = ObjectPool::instance().GetSceneObject(diamond, transform().position(),
                                                              Quaternion::identity(), nullptr);
        d.SetActive(true);
        if (auto* dc = d.GetComponent<DiamondController>()) dc->enemyDrop();
    }
}

// clearStage goes first because init reads now_stage, and the monster is shown only once it has
// its new sprite and stats.
void MonsterController::setNextStage() {
    GameManager::Instance()->clearStage();
    init();
    setVisible(true);
}

void MonsterController::tensei() {
    // A new life's monster: the old one's death routine, if it still runs, must not advance the stage,
    // hide the new monster or drop its rewards into the new life.
    StopCoroutine(dead_cor_);
    init();
    setVisible(true);
}

void MonsterController::Update() {
    // Drains 0.3 of the bar per second, so a hit worth 60 percent trails for about two seconds. A
    // heal that lifts the gauge above it does not raise it.
    if (hp_bar_back && hp_bar_back->fillAmount() > gauge_amount)
        hp_bar_back->setFillAmount(hp_bar_back->fillAmount() - 0.3f * Time::deltaTime());
}
