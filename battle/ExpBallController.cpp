#include "battle/ExpBallController.h"
#include "battle/CharaController.h"
#include "data/Game_Parameter.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include <algorithm>

void ExpBallController::Awake() {
    if (GameObject* bar = scene().FindWithTag("ExpBar")) exp_point = Ref<GameObject>(bar);
    rig = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
    sp = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    move_effect = Ref<GameObject>(gameObject().Find("move"));
    kira_effect = Ref<GameObject>(gameObject().Find("kira"));
}

void ExpBallController::OnEnable() {
    if (rig) {
        rig->setSimulated(true);
        rig->setVelocity({0, 0});
    }
    if (sp) sp->setEnabled(true);
    if (kira_effect) kira_effect->SetActive(false);
    is_added = false;
    const bool show = Game_Parameter::is_exp_ball;
    if (sp) sp->setEnabled(show);
    if (move_effect) move_effect->SetActive(show && Game_Parameter::is_effect);
}

void ExpBallController::enemyDrop(double e) {
    exp = e;
    const int fx = Random::Range(-7000, 16000);
    const int fy = Random::Range(15000, 40000);
    if (rig) rig->AddForce({static_cast<float>(fx), static_cast<float>(fy)});
    StartCoroutine(flight(2));
}

Routine ExpBallController::flight(float t) {
    co_await WaitForSeconds{t + Random::Range(0.0f, 2.0f)};
    if (rig) rig->setSimulated(false);
    Vector3 target = transform().position();
    if (exp_point) {
        Vector3 b = exp_point->transform().position();
        float f = 0;
        if (auto* img = exp_point->GetComponent<Image>()) f = img->fillAmount();
        target = {b.x - 2 * b.x * f, b.y, 0};
    }
    tween = Tweens::Move(transform(), target, 0.2f).SetEase(Ease::Linear).OnComplete([this] {
        StartCoroutine(arrival());
    });
}

Routine ExpBallController::arrival() {
    if (move_effect) move_effect->SetActive(false);
    if (kira_effect) kira_effect->SetActive(Game_Parameter::is_effect);
    if (sp) sp->setEnabled(false);
    GameManager* gm = GameManager::Instance();
    gm->createExpText(exp, transform().position());
    if (gm->player_controller) gm->player_controller->addExp(exp);
    is_added = true;
    co_await WaitForSeconds{1.5f};
    gameObject().SetActive(false);
}

void ExpBallController::OnDisable() {
    stopWaiting();
    wake(); // back in the pool: the next drop starts with its checks
}

ExpBallController::~ExpBallController() {
    stopWaiting();
}

void ExpBallController::stopWaiting() {
    if (!waiting) return;
    waiting = false;
    std::erase(waiting_, this);
}

void ExpBallController::heroDied() {
    // Woken in this pass when its place is still ahead, as if it had asked this frame (waking one
    // touches no other ball's wait).
    for (ExpBallController* b : waiting_) {
        b->waiting = false;
        b->wake();
    }
    waiting_.clear();
}

void ExpBallController::Update() {
    if (is_added) {
        // Arrived: only waiting out its sparkle, which its routine ends; nothing is left to check.
        sleep();
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm->player_controller && gm->player_controller->isDead()) {
        StopAllCoroutines();
        tween.Kill(false);
        StartCoroutine(arrival());
        return;
    }
    // Until the hero dies nothing here changes: its flight and arrival are its routine's and tween's.
    if (!gm->player_controller) return;
    if (!waiting) {
        waiting = true;
        waiting_.push_back(this);
    }
    sleep();
}
