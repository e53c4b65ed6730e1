#include "battle/SoulController.h"
#include "battle/CharaController.h"
#include "battle/EffectManager.h"
#include "effects/OverrideSprite.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include <cmath>
#include <limits>

void SoulController::Awake() {
    CharaParent::Awake();
    animator = Ref<Animator>(GetComponent<Animator>());
    if (GameObject* e = scene().FindWithTag("Enemy")) enemy_object = Ref<GameObject>(e);
}

float SoulController::rightEdge() {
    const int r = GameManager::Instance()->aspect_ratio;
    return (r == Game_Parameter::RATIO3_4 || r == Game_Parameter::RATIO10_16) ? 400.0f : 280.0f;
}

Vector3 SoulController::randomSpot() const {
    const float x = Random::Range(110.0f, rightEdge());
    const float y = Random::Range(-250.0f, 300.0f);
    return {x, y, 0};
}

void SoulController::init() {
    transform().setPosition(randomSpot());
    is_attack = false;
    attack_wait_time = status.getSPDAll();
    wake();
    setEnabled();
}

void SoulController::setNewChara(const Chara_Status& cs) {
    status = cs.Clone();
    init();
}

void SoulController::setTexture(std::shared_ptr<Texture> t) {
    if (auto* ov = GetComponent<OverrideSprite>()) ov->setOverrideTexture(std::move(t));
}

void SoulController::setEnabled() {
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->setEnabled(status.enabled);
    if (animator) animator->setEnabled(status.enabled);
}

Routine SoulController::_play() {
    co_await WaitForSeconds{status.getSPDAll()};
    attackActionNormal();
}

void SoulController::Update() {
    if (GameManager::Instance()->is_game_wait) {
        // Nothing counts while the battle stands still: asleep until that changes (its flag wakes it).
        if (RenderSystem::visibilityOnly() && !is_attack) {
            standing_ = true;
            synced_ = scene().passesReached(*this, Scene::Hook::Update);
            sleepUntilUpdate(std::numeric_limits<uint64_t>::max());
        }
        return;
    }
    standing_ = false;
    attack_wait_time -= Time::deltaTime();
    if (attack_wait_time <= 0 && !is_attack) attackActionNormal();
    // In its jumps the soul waits for nothing: the jump back sets the next wait and wakes it, so its
    // timer does not count through the attack.
    if (is_attack) {
        sleep();
        return;
    }
    sleepUntilDue();
}

// In a run that draws nothing the wait alone goes on until the attack: the soul sleeps until the pass in
// which its timer, counted down by the same steps, reaches zero. A change of the step or of the battle's
// standing still wakes it sooner (the scene and the flag see to that), and the frames it slept are
// counted down one by one when it wakes, so its timer holds what running every frame would have made.
void SoulController::sleepUntilDue() {
    if (!RenderSystem::visibilityOnly()) return;
    const float dt = Time::deltaTime();
    if (!(dt > 0)) return;
    const float w = attack_wait_time;
    // Passes from the next one to the one that may attack, that one included, kept a pass short of
    // w / dt: the rounding of the subtractions to come adds up to less than a step while w·ulp(w) < dt²
    // (it wakes a pass or two early at most, and counts those frames awake).
    if (!(w > 0 && w * (std::nextafter(w, 2 * w) - w) < dt * dt)) return;
    const double frames = std::floor(double(w) / double(dt)) - 1;
    if (frames < 2 || frames > double(1 << 20)) return;
    const auto due = static_cast<uint64_t>(frames);
    synced_ = scene().passesReached(*this, Scene::Hook::Update);
    sleepUntilUpdate(synced_ - 1 + due);
}

void SoulController::catchUp() {
    if (!asleep() || is_attack) return;
    const uint64_t target = scene().passesReached(*this, Scene::Hook::Update);
    if (target <= synced_) return;
    if (standing_) {
        synced_ = target; // the battle stood still through those frames
        return;
    }
    scene().forEachStep(Scene::Hook::Update, synced_, target, [this](float dt, float, uint64_t n) {
        while (n-- > 0)
            attack_wait_time -= dt;
    });
    synced_ = target;
}

void SoulController::OnDisable() {
    // Its wait stops with it, counted up to now.
    catchUp();
    if (!is_attack) wake();
}

void SoulController::attackActionNormal() {
    GameManager* gm = GameManager::Instance();
    if (gm->player_controller && gm->player_controller->isDead()) return;
    is_attack = true;
    rand_pos = {Random::Range(-50.0f, 50.0f), Random::Range(-80.0f, 80.0f), 0};
    rand_pos2 = randomSpot();
    Vector3 target = enemy_object ? enemy_object->transform().position() + rand_pos : rand_pos;
    Tweens::LocalJump(transform(), target, 150, 1, 0.5f).OnComplete([this] { hit(); });
}

void SoulController::hit() {
    if (animator) animator->SetTrigger("ATTACK");
    if (effect_manager) effect_manager->friendAttack(transform().position(), status.getAtkAll());
    Tweens::LocalJump(transform(), rand_pos2, 100, 1, 0.5f).OnComplete([this] {
        attack_wait_time = status.getSPDAll();
        is_attack = false;
        wake();
    });
}
