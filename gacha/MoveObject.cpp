/*
 * Keeps an object drifting around a resting position until its animation takes over. OnEnable
 * records that position, and the drift is a chain of one-second tweens in which the end of each
 * starts the next in the opposite direction. setAnimationEndProcess stores the sprite and, after a
 * delay, ends the chain and triggers the animator.
 */
#include "gacha/MoveObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

void MoveObject::OnEnable() {
    const Vector3 p = transform().localPosition();
    x = p.x;
    y = p.y;
    NextAnimUP();
}

void MoveObject::OnDisable() {
    // Tweens outlive a hidden object; without this a second drift would start on top of the first at the
    // next activation, and each one would start a little further from the resting height.
    if (!tweener) return;
    tweener.Kill(false);
    const Vector3 p = transform().localPosition();
    transform().setLocalPosition({x, y, p.z});
}

void MoveObject::NextAnimUP() {
    bob(Random::Range(0.05f, 0.1f));
}

void MoveObject::NextAnimDown() {
    bob(-Random::Range(0.05f, 0.1f));
}

void MoveObject::bob(float r) {
    Ref<MoveObject> self(this);
    // The target is measured from the resting y, not the current height, so errors do not add up:
    // with y = 1, r = 0.08 leads to 1.08 and a following -0.06 to 0.94. The sign of r tells which
    // way comes next.
    tweener = Tweens::LocalMoveY(transform(), y + r, 1).SetEase(Ease::Linear).OnComplete([self, r] {
        if (!self) return;
        if (r > 0)
            self->NextAnimDown();
        else
            self->NextAnimUP();
    });
}

void MoveObject::setAnimationEndProcess(float time, std::shared_ptr<Sprite> s) {
    sprite = std::move(s);
    StartCoroutine(_animationEnd(time));
}

Routine MoveObject::_animationEnd(float time) {
    co_await WaitForSeconds{time};
    // Killed before the position is restored, or the running tween would move the object off it
    // again.
    tweener.Kill(false);
    const Vector3 p = transform().localPosition();
    transform().setLocalPosition({x, y, p.z});
    if (auto* animator = GetComponent<Animator>())
        animator->SetTrigger("PLAY");
    else
        Log::warning("MoveObject '" + name() + "': no animator to play");
}

void MoveObject::setRareStar(GameObject& g) {
    Star = Ref<GameObject>(g);
    g.SetParent(&gameObject(), true);
    g.transform().setLocalPosition({0, -0.4f, 0});
    g.SetActive(false);
}

void MoveObject::AnimationEndOpen() {
    Log::info("open");
    if (Star) Star->SetActive(true);
}

void MoveObject::ChangeSprite() {
    GameObject* child = gameObject().Find("Sprite");
    SpriteRenderer* sr = child ? child->GetComponent<SpriteRenderer>() : nullptr;
    if (!sr) {
        Log::warning("MoveObject '" + name() + "': no child \"Sprite\" with a sprite renderer");
        return;
    }
    sr->sprite = sprite;
}
