/*
 * Repeats a visit: a countdown runs out, the fairy crosses the screen on two tweens, and the visit
 * ends when she gets across, after a tap has dropped its diamonds, or when an ad offer is settled.
 * is_play marks a visit in progress and holds off the next; resetTime clears it, refills the
 * countdown and hides her. Once the offer window is open no timer ends the visit, which waits for
 * endReward or closeOffer.
 */
#include "battle/FairyManager.h"
#include "battle/DiamondController.h"
#include "battle/ObjectPool.h"
#include "platform/anim/Animator.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/admob.h"
#include "ui/windowAnimation.h"

void FairyManager::Awake() {
    const auto& kids = gameObject().children();
    if (!kids.empty()) {
        GameObject* fairy = kids.front();
        rect = Ref<GameObject>(fairy);
        anim = Ref<Animator>(fairy->GetComponent<Animator>());
        button_ = Ref<Button>(fairy->GetComponent<Button>());
        if (GameObject* box = fairy->Find("box")) box_rect = Ref<GameObject>(box);
    }
    time = default_time;
    if (rect) rect->SetActive(false);
    is_play = false;
}

// The countdown keeps falling below zero during a visit, so is_play is what stops a second start.
void FairyManager::Update() {
    time -= Time::deltaTime();
    if (time < 0 && !is_play) playFairy();
}

void FairyManager::playFairy() {
    is_play = true;
    ++visits;
    if (!rect) return;
    rect->SetActive(true);
    if (button_) button_->setInteractable(true);
    Transform& t = rect->transform();
    t.setAnchoredPosition({-400, -160});
    if (anim) anim->SetTrigger("NORMAL");
    // Bobs between -160 and -150, half a second each way, without end until it is killed.
    tween_y = Tweens::AnchorPosY(t, t.anchoredPosition().y + 10, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
    // The crossing takes 40 seconds and the manager may be gone by then, so the callback holds a
    // Ref it can test rather than a bare pointer.
    Ref<FairyManager> self(this);
    tween_x = Tweens::AnchorPosX(t, 500, 40).OnComplete([self] {
        if (!self) return;
        // She crossed without a tap.
        self->resetTime();
        self->tween_x.Kill();
        self->tween_y.Kill();
    });
}

bool FairyManager::isTappable() const {
    return is_play && rect && rect->activeInHierarchy() && button_ && button_->interactable();
}

void FairyManager::onButton() {
    // A second press in the same frame, or one after the visit: nothing more to give.
    if (!is_play || (button_ && !button_->interactable())) return;
    ++taps;
    if (anim) anim->SetTrigger("DOWN");
    // Besides stopping her in place, this keeps the crossing from completing and ending the visit
    // while the items drop.
    tween_x.Kill();
    tween_y.Kill();
    // The disabled button is also what turns away a second press; playFairy enables it for the
    // next visit.
    if (button_) button_->setInteractable(false);
    StartCoroutine(dropItems());
}

Routine FairyManager::dropItems() {
    co_await WaitForSeconds(0.45f);
    const float r = Random::Range(0.0f, 100.0f);
    // Below 60 the small bonus drops. From 60 up the offer comes only if a video is ready: a roll
    // of 75 without one still gives the small bonus.
    if (r < 60 || !admob_manager || !admob_manager->checkRewardAds()) {
        _dropNonAdItems();
        StartCoroutine(_endDrop());
    } else {
        _dropAdItems();
    }
}

void FairyManager::_dropNonAdItems() {
    const float r2 = Random::Range(1.0f, 100.0f);
    // One diamond below 50, two from 50 up to 80, three from there on: about 49, 30 and 20 percent
    // of rolls.
    const int n = r2 < 50 ? 1 : r2 < 80 ? 2 : 3;
    bonus_diamonds += n;
    dropDiamond(n);
}

void FairyManager::_dropAdItems() {
    // Kept until the reward is paid, so the player gets the number shown in the window.
    ad_dia_num = Random::Range(10, 16);
    if (fw_diamond_num_text) fw_diamond_num_text->setText("× " + std::to_string(ad_dia_num));
    if (!FairyWindow) return;
    FairyWindow->SetActive(true);
    if (auto* move = FairyWindow->GetComponent<windowAnimation>()) move->openWindowY(box_rect.get());
}

void FairyManager::dropDiamond(int num) {
    if (!diamond) return;
    // The box is on the UI plane; the diamond falls in the battle's plane below it.
    Vector3 at = box_rect ? box_rect->transform().position() : transform().position();
    at.z = 0;
    for (int i = 0; i < num; ++i) {
        GameObject& d = ObjectPool::instance().GetSceneObject(diamond, at, Quaternion::identity(), nullptr);
        // Active before the throw, since OnEnable zeroes the velocity and the flight is a
        // coroutine.
        d.SetActive(true);
        if (auto* c = d.GetComponent<DiamondController>()) c->fairyDrop();
    }
}

// Leaves ad_dia_num as it is; _endDrop clears it 1.5 seconds after endReward.
void FairyManager::onReward() {
    reward_diamonds += ad_dia_num;
    dropDiamond(ad_dia_num);
}

void FairyManager::endReward() {
    StartCoroutine(_endDrop());
}

Routine FairyManager::_endDrop() {
    // She stays on screen while the diamonds fall, because resetTime hides her.
    co_await WaitForSeconds(1.5f);
    ad_dia_num = 0;
    resetTime();
}

void FairyManager::resetTime() {
    is_play = false;
    time = default_time;
    if (rect) rect->SetActive(false);
}

void FairyManager::animationStop() {
    tween_x.Kill();
    tween_y.Kill();
}

void FairyManager::watchVideo() {
    // The video covers the screen; the window goes away under it. Without a video the window stays, so
    // the player can still close it.
    if (!admob_manager || !admob_manager->checkRewardAds()) return;
    if (auto* move = FairyWindow ? FairyWindow->GetComponent<windowAnimation>() : nullptr)
        move->closeWindowNoAnim();
    else if (FairyWindow)
        FairyWindow->SetActive(false);
    admob_manager->pushAds();
}

void FairyManager::closeOffer() {
    // The window drops away; the visit ends at once, so the next one comes default_time seconds later.
    if (auto* move = FairyWindow ? FairyWindow->GetComponent<windowAnimation>() : nullptr)
        move->closeWindowPresent();
    else if (FairyWindow)
        FairyWindow->SetActive(false);
    ad_dia_num = 0;
    resetTime();
}
