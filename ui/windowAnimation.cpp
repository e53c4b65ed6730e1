/*
 * Moves a window by tweening its anchored position, with pos kept as its home. Each public move
 * first makes sure home is read, then kills the running tweens, and only then touches the window;
 * a later first read would take a shifted place as home. The animated closes hide the window in
 * the tween's completion callback.
 */
#include "ui/windowAnimation.h"
#include "platform/tween/Tweens.h"

void windowAnimation::Awake() {
    readHome();
}

void windowAnimation::readHome() {
    if (homeRead_) return;
    homeRead_ = true;
    pos = place().anchoredPosition();
}

GameObject& windowAnimation::window() {
    GameObject* w = rect.get();
    return w ? *w : gameObject();
}

Transform& windowAnimation::place() {
    return window().transform();
}

void windowAnimation::stopMoves() {
    move_.Kill();
    scale_.Kill();
}

void windowAnimation::openWindow() {
    readHome();
    stopMoves();
    window().SetActive(true);
    move_ = Tweens::AnchorPosX(place(), 0, kSlide).SetEase(Ease::OutBack);
}

void windowAnimation::closeWindow() {
    readHome();
    stopMoves();
    GameObject* w = &window();
    // The callback runs after this call returns, so it holds a Ref it can test in case the window
    // was destroyed meanwhile.
    Ref<GameObject> target(w);
    move_ = Tweens::AnchorPosX(place(), pos.x, kSlide).SetEase(Ease::InBack).OnComplete([target] {
        if (target) target->SetActive(false);
    });
}

void windowAnimation::openWindowY(GameObject* r) {
    readHome();
    stopMoves();
    window().SetActive(true);
    Transform& t = place();
    if (!r) {
        // An earlier move may have left it elsewhere, for instance at -pos.y after closeWindowY.
        t.setAnchoredPosition(pos);
        scale_ = Tweens::Scale(t, 1.0f, kRise);
        move_ = Tweens::AnchorPosY(t, 0, kRise).SetEase(Ease::OutBack);
        return;
    }
    const Vector3 from = r->transform().position();
    t.setAnchoredPosition({from.x, from.y});
    t.setLocalScale({0.15f, 0.15f, 0.15f});
    scale_ = Tweens::Scale(t, 1.0f, kSpring).SetEase(Ease::OutBack);
    move_ = Tweens::AnchorJump(t, {0, 0}, from.y, 1, kSpring);
}

void windowAnimation::closeWindowY() {
    readHome();
    stopMoves();
    Ref<GameObject> target(&window());
    move_ = Tweens::AnchorPosY(place(), -pos.y, kRise).SetEase(Ease::InBack).OnComplete([target] {
        if (target) target->SetActive(false);
    });
}

void windowAnimation::closeWindowPresent() {
    readHome();
    stopMoves();
    Ref<GameObject> target(&window());
    // Copied by value, so the callback doesn't need this component to be alive.
    const Vector2 home = pos;
    move_ = Tweens::AnchorPosY(place(), kPresentDrop, kRise).SetEase(Ease::InBack).OnComplete([target, home] {
        if (!target) return;
        target->SetActive(false);
        target->transform().setAnchoredPosition(home);
    });
}

void windowAnimation::closeWindowNoAnim() {
    readHome();
    stopMoves();
    // No position changes here, so the window stays where the stopped move left it.
    window().SetActive(false);
}
