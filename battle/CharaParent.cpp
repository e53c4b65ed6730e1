/*
 * Supplies what combatants share: setAttackGacha sends each drawn type through attackAction to a
 * virtual action, then plays the virtual attack animation. The base actions are empty, so a
 * subclass overrides just the ones it uses. Subclasses also build on deadChara, lunge, flash and
 * showNumber.
 */
#include "battle/CharaParent.h"
#include "battle/EffectManager.h"
#include "battle/ObjectPool.h"
#include "game/GameManager.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void CharaParent::Awake() {
    // The resting place that lunges return to, so an override of Awake has to call this one.
    pos = transform().localPosition();
    if (GameObject* m = scene().FindWithTag("Manager"))
        effect_manager = Ref<EffectManager>(m->GetComponent<EffectManager>());
    status = Chara_Status();
}

void CharaParent::init() {
    initAttackGachaList();
}
void CharaParent::_attackAutoAnimation() {}
void CharaParent::_attackSkillAnimation() {}

void CharaParent::initAttackGachaList() {
    attack_gacha_list.clear();
    attack_gacha_list[Game_Parameter::normal] = 50;
}

void CharaParent::attackActionNormal() {}
void CharaParent::attackActionHeal() {}
void CharaParent::attackActionBuff() {}
void CharaParent::attackActionDebuff() {}
float CharaParent::getGachaWaitTime() {
    return status.spd;
}

void CharaParent::deadChara() {
    // Both flags are set before died(), so whatever hears of the death already sees the game
    // waiting.
    GameManager::Instance()->is_game_wait = true;
    is_dead = true;
    died();
}

void CharaParent::setAttackGacha(const std::vector<AttackType>& type) {
    for (AttackType t : type)
        attackAction(t);
    // Played once for the whole draw, however many types it holds.
    _attackAutoAnimation();
}

void CharaParent::attackAction(AttackType type) {
    switch (type) {
    case Game_Parameter::normal:
        attackActionNormal();
        break;
    case Game_Parameter::heal:
        attackActionHeal();
        break;
    case Game_Parameter::buff:
        attackActionBuff();
        break;
    case Game_Parameter::debuff:
        attackActionDebuff();
        break;
    default:
        break;
    }
}

void CharaParent::autoAttack(AttackType) {
    _attackAutoAnimation();
}

bool CharaParent::lunge(float dx) {
    if (attack_anim.IsPlaying()) return false;
    float x = transform().localPosition().x;
    Sequence s;
    // The way back aims at pos.x, not at the starting x: from 5 with a rest of 0 and dx of -100,
    // it goes to -95 and then to 0, so offsets do not build up.
    s.Append(Tweens::LocalMoveX(transform(), x + dx, 0.08f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(transform(), pos.x, 0.08f).SetEase(Ease::Linear));
    attack_anim = s;
    return true;
}

void CharaParent::flash(SpriteRenderer& sr, Color c, float half) {
    // The completion only runs while the picture is alive (a tween dies with its target), so a plain
    // pointer is safe here and keeps the callback small enough not to allocate.
    SpriteRenderer* p = &sr;
    // Each way takes `half` seconds, so 0.05 makes a flash of 0.1.
    Tweens::Color(sr, c, half).OnComplete([p, half] { Tweens::Color(*p, Color::white(), half); });
}

void CharaParent::showNumber(const Template& t, Vector3 p, GameObject* layer, double value) {
    if (!t) return;
    GameObject& go = ObjectPool::instance().GetSceneObject(t, p, Quaternion::identity(), layer);
    // Pooled objects can come back with an earlier number, so the text is written on each use.
    if (auto* text = go.GetComponentInChildren<Text>()) text->setText(NumberFormat::general(value));
}
