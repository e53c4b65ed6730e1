/*
 * Carries one pooled diamond through a chain: a physics toss, a timed wait, a straight tween to
 * the counter, then the payout. Each stage starts the next, and the last one saves and deactivates
 * the object. The object must be active before enemyDrop or fairyDrop is called, since OnEnable
 * clears the velocity and the wait is a coroutine.
 */
#include "battle/DiamondController.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "save/SaveManager.h"

void DiamondController::Awake() {
    if (GameObject* j = scene().FindWithTag("Jewel_Point")) jewel_point = Ref<GameObject>(j);
    rig = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
    sp = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
}

// The previous flight left simulation off and the sprite hidden, so a reused diamond needs both
// back.
void DiamondController::OnEnable() {
    if (rig) {
        rig->setSimulated(true);
        rig->setVelocity({0, 0});
    }
    if (sp) sp->setEnabled(true);
}

void DiamondController::enemyDrop() {
    const int fx = Random::Range(7000, 8000);
    const int fy = Random::Range(15000, 20000);
    launch(fx, fy, 2);
}

void DiamondController::fairyDrop() {
    const int fx = Random::Range(-7000, 7000);
    const int fy = Random::Range(15000, 20000);
    launch(fx, fy, 3.5f);
}

void DiamondController::launch(int fx, int fy, float t) {
    if (rig) rig->AddForce({static_cast<float>(fx), static_cast<float>(fy)});
    StartCoroutine(flight(t));
}

Routine DiamondController::flight(float t) {
    co_await WaitForSeconds{t};
    // Physics lets go first, so that gravity and leftover speed do not pull against the tween.
    if (rig) rig->setSimulated(false);
    Vector3 to = transform().position();
    if (jewel_point) {
        Vector3 j = jewel_point->transform().position();
        to = {j.x - 40, j.y, 0};
    }
    Tweens::Move(transform(), to, 0.4f).SetEase(Ease::Linear).OnComplete([this] {
        StartCoroutine(arrival());
    });
}

Routine DiamondController::arrival() {
    GameManager* gm = GameManager::Instance();
    gm->diamond_num += 1;
    gm->diamonds_gained += 1;
    gm->rewriteDiamondText();
    if (sp) sp->setEnabled(false);
    co_await WaitForSeconds{0.3f};
    gameObject().SetActive(false);
    SaveManager::Instance()->saveParam();
}
