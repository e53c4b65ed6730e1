/*
 * Works out the damage of taps, turns, friends, the monster and the skill, and hands it to the
 * target's controller with the point where the hit shows. An attack picks its point, spawns a
 * pooled effect if effects are on, gets the damage from GameManager, replaces it during the
 * tutorial, then calls the target. Both fighters are looked up once in Awake and used by all the
 * attacks, so player_object and enemy_object must be set before then.
 */
#include "battle/EffectManager.h"
#include "audio/Audio_Manager.h"
#include "battle/CharaController.h"
#include "battle/MonsterController.h"
#include "battle/ObjectPool.h"
#include "battle/SoulController.h"
#include "effects/CameraShake.h"
#include "game/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"

// Looked up on creation: a monster restored dead starts dying (and asks for its defeat effect) on the
// save store's first frame, which may come before this component's.
void EffectManager::Awake() {
    if (player_object)
        chara_controller = Ref<CharaController>(player_object->GetComponent<CharaController>());
    if (enemy_object)
        monster_controller = Ref<MonsterController>(enemy_object->GetComponent<MonsterController>());
}

// Reads one touch, and only in the frame it begins, so a held or dragged finger gives a single
// attack and further touches in that frame add none.
void EffectManager::Update() {
    if (Input::touchCount() == 0) return;
    const Touch& t = Input::GetTouch(0);
    EventSystem* es = EventSystem::current();
    if (es && es->IsPointerOverGameObject(t.fingerId)) return;
    // Bars beside a picture fitted to its shape are not the battle field (nor the sheet of a window).
    if (Camera* cam = Camera::main(); cam && !cam->pixelRect().contains(t.position)) return;
    if (GameManager::Instance()->is_game_wait || t.phase != TouchPhase::Began) return;
    tapAttack();
}

// Scatters the hit by up to 100 units on each axis and flattens it to z 0. Callers use the one
// result for both the effect and the damage number, which keeps the two together.
Vector3 EffectManager::hitPointNear(const Transform& target) {
    rand_x = Random::Range(-100.0f, 100.0f);
    rand_y = Random::Range(-100.0f, 100.0f);
    Vector3 p = target.position();
    return {p.x + rand_x, p.y + rand_y, 0};
}

// An unset template shows nothing. The is_effect setting is not looked at here, so callers that
// obey it must test it themselves.
void EffectManager::showEffect(const Template& t, Vector3 at) {
    if (t) ObjectPool::instance().GetSceneObject(t, at, Quaternion::identity(), nullptr);
}

void EffectManager::tapAttack() {
    ++taps;
    chara_controller->tapAttack();
    Audio_Manager::Instance()->playSE(15);
    GameManager* gm = GameManager::Instance();
    Vector3 p = hitPointNear(monster_controller->transform());
    if (Game_Parameter::is_effect) showEffect(tap_attack_effect, p);
    // The passive bonus is added after getDamage, so the monster's defence does not reduce it.
    double dmg = gm->getDamage(chara_controller->status.getAtkAll(), monster_controller->status.def) +
                 gm->passive_skill_dmg;
    // A tutorial hit still flashes the monster and saves, but takes no hit points and drops no
    // experience.
    if (gm->is_tutorial) dmg = 0;
    monster_controller->damage(dmg, p, false);
}

void EffectManager::turnAttack() {
    GameManager* gm = GameManager::Instance();
    Vector3 p = hitPointNear(monster_controller->transform());
    if (Game_Parameter::is_effect) showEffect(auto_attack_effect, p);
    double dmg = gm->getDamage(chara_controller->status.getAtkAll(), monster_controller->status.def) +
                 gm->passive_skill_dmg;
    if (gm->is_tutorial) dmg = 0;
    Audio_Manager::Instance()->playSE(15);
    monster_controller->damage(dmg, p, false);
}

// The caller gives the point and the attack value; the final true selects the friends' own damage
// text.
void EffectManager::friendAttack(Vector3 p, double atk) {
    GameManager* gm = GameManager::Instance();
    if (Game_Parameter::is_effect) showEffect(friend_attack_effect, p);
    double dmg = gm->getDamage(atk, monster_controller->status.def) + gm->passive_skill_dmg;
    if (gm->is_tutorial) dmg = 0;
    Audio_Manager::Instance()->playSE_one(14);
    monster_controller->damage(dmg, p, true);
}

void EffectManager::enemyAttack() {
    GameManager* gm = GameManager::Instance();
    Vector3 p = hitPointNear(chara_controller->transform());
    if (Game_Parameter::is_effect) showEffect(enemy_attack_effect, p);
    // The stage number is added after defence: at stage 50 a hit carries 50 points that the hero's
    // defence does not lower.
    double dmg =
        gm->getDamage(monster_controller->status.atk, chara_controller->status.getDefAll()) + gm->now_stage;
    // Replaces the whole sum, stage bonus included, so tutorial hits on the hero are a fixed 10.
    if (gm->is_tutorial) dmg = 10;
    Audio_Manager::Instance()->playSE(16);
    chara_controller->damage(dmg, p);
}

void EffectManager::skillEffect() {
    StartCoroutine(_skillEffect());
}

Routine EffectManager::_skillEffect() {
    co_await WaitForSeconds{0.5f};
    GameManager* gm = GameManager::Instance();
    // Read after the half-second wait, so the effect and the number appear where the monster is at
    // the moment of the hit.
    Vector3 m = monster_controller->transform().position();
    Vector3 p{m.x, m.y, 0};
    if (Game_Parameter::is_effect) {
        showEffect(skill_attack_effect, p);
        if (main_camera) main_camera->shake(0.5f, 20, 0);
    }
    Audio_Manager::Instance()->playSE(24);
    // The hero opens the sum, and the loop skips the soul with the hero's id so that it is not
    // counted twice. With a hero at 100 and two other souls at 40 and 60 the sum is 200; a skill
    // bonus of 0.5 makes the multiplier 2.5, so 500 goes into getDamage.
    double sum = chara_controller->status.getAtkAll();
    for (auto& [id, soul] : gm->soul_list) {
        if (!soul || soul->status.id == chara_controller->status.id) continue;
        sum += soul->status.getAtkAll();
    }
    const float mult = gm->passive_skill_skill_dmg + 2.0f;
    double dmg = gm->getDamage(sum * static_cast<double>(mult), monster_controller->status.def);
    if (gm->is_tutorial) dmg = 0;
    monster_controller->skillDamage(dmg, p);
}

// Only draws; the hit points are restored by the caller. With effects off, nothing is spawned.
void EffectManager::healEffect(bool is_player) {
    if (!Game_Parameter::is_effect || !heal_effect) return;
    const Quaternion rot = Quaternion::Euler(-85, 0, 0);
    if (is_player) {
        Vector3 h = chara_controller->transform().position();
        GameObject& fx =
            ObjectPool::instance().GetSceneObject(heal_effect, {h.x, h.y - 40, 80}, rot, nullptr);
        fx.transform().setLocalScale({15, 15, 15});
    } else {
        // Sprite size in world units, pixels divided by pixels per unit. Without a sprite both
        // stay 0, which gives the effect a scale of 0.
        float w = 0, hgt = 0;
        if (auto* sr = monster_controller->GetComponent<SpriteRenderer>(); sr && sr->sprite) {
            w = sr->sprite->width() / sr->sprite->pixelsPerUnit;
            hgt = sr->sprite->height() / sr->sprite->pixelsPerUnit;
        }
        Vector3 m = monster_controller->transform().position();
        GameObject& fx =
            ObjectPool::instance().GetSceneObject(heal_effect, {m.x, m.y - hgt * 0.5f * 3, 80}, rot, nullptr);
        // A sprite 32 units wide gives 15, the fixed scale used for the hero; one of 64 gives 30.
        float s = w * 0.03125f * 15;
        fx.transform().setLocalScale({s, s, s});
    }
}

// Appears on the side that acts, whether or not is_effect is on.
void EffectManager::buffEffect(bool is_player) {
    const Transform& who = is_player ? chara_controller->transform() : monster_controller->transform();
    Vector3 p = who.position();
    showEffect(buff_effect, {p.x, p.y, 0});
}

// is_player names the side that casts, so the effect appears on its opponent: false, as the
// monster passes it, shows it on the hero.
void EffectManager::debuffEffect(bool is_player) {
    const Transform& who = is_player ? monster_controller->transform() : chara_controller->transform();
    Vector3 p = who.position();
    showEffect(debuff_effect, {p.x, p.y, 0});
}

void EffectManager::defeatEnemy() {
    Vector3 p = monster_controller->transform().position();
    showEffect(defeat_enemy_effect, {p.x, p.y, 0});
}

void EffectManager::defeatBossEnemy() {
    Vector3 p = monster_controller->transform().position();
    showEffect(defeat_boss_effect, {p.x, p.y, 0});
}
