#pragma once
// Making tweens of scene objects. Every tween dies quietly with its target.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace Tweens {
TweenHandle Move(Transform& t, Vector3 to, float duration);
TweenHandle LocalMove(Transform& t, Vector3 to, float duration);
TweenHandle MoveX(Transform& t, float to, float duration);
TweenHandle MoveY(Transform& t, float to, float duration);
TweenHandle MoveZ(Transform& t, float to, float duration);
TweenHandle LocalMoveX(Transform& t, float to, float duration);
TweenHandle LocalMoveY(Transform& t, float to, float duration);
TweenHandle LocalMoveZ(Transform& t, float to, float duration);
TweenHandle AnchorPos(Transform& t, Vector2 to, float duration);
TweenHandle AnchorPosX(Transform& t, float to, float duration);
TweenHandle AnchorPosY(Transform& t, float to, float duration);
TweenHandle Scale(Transform& t, Vector3 to, float duration);
TweenHandle Scale(Transform& t, float to, float duration);
// Euler angles in degrees, interpolated as numbers, so 720 spins twice.
TweenHandle Rotate(Transform& t, Vector3 euler, float duration);
TweenHandle LocalRotate(Transform& t, Vector3 euler, float duration);
TweenHandle Jump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration);
TweenHandle LocalJump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration);
// The same arcs on the anchored UI position (the jump height in canvas units).
TweenHandle AnchorJump(Transform& t, Vector2 end, float jumpPower, int numJumps, float duration);
// Shakes around the start position and ends on it.
TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
// A float through a getter and setter; `owner` bounds its life (may be null).
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
               const Object* owner);
// An empty tween that only waits (for timers driven by callbacks).
TweenHandle Delay(float seconds, const Object* owner);
Sequence NewSequence();

namespace detail {
Tween& make(const std::shared_ptr<LifeToken>& life, void* target, float duration);
}

// Colour and alpha of anything that has color() and setColor(Color): sprites, images, texts.
template <class T> TweenHandle Color(T& target, ::Color to, float duration) {
    Tween& t = detail::make(target.lifeToken(), &target, duration);
    for (int i = 0; i < 4; ++i)
        t.to[i] = (&to.r)[i];
    t.capture = [](Tween& tw) {
        ::Color c = static_cast<T*>(tw.target)->color();
        tw.from[0] = c.r, tw.from[1] = c.g, tw.from[2] = c.b, tw.from[3] = c.a;
    };
    t.apply = [](Tween& tw, float e, float) {
        static_cast<T*>(tw.target)->setColor(
            ::Color{Mathf::Lerp(tw.from[0], tw.to[0], e), Mathf::Lerp(tw.from[1], tw.to[1], e),
                    Mathf::Lerp(tw.from[2], tw.to[2], e), Mathf::Lerp(tw.from[3], tw.to[3], e)});
    };
    return TweenHandle(&t);
}

template <class T> TweenHandle Fade(T& target, float alpha, float duration) {
    Tween& t = detail::make(target.lifeToken(), &target, duration);
    t.to[0] = alpha;
    t.capture = [](Tween& tw) { tw.from[0] = static_cast<T*>(tw.target)->color().a; };
    t.apply = [](Tween& tw, float e, float) {
        auto* p = static_cast<T*>(tw.target);
        ::Color c = p->color();
        c.a = Mathf::Lerp(tw.from[0], tw.to[0], e);
        p->setColor(c);
    };
    return TweenHandle(&t);
}
} // namespace Tweens
