/*
 * Shakes the camera after an optional delay and, when the tween completes, puts it back at the
 * depth read on waking.
 */
#include "effects/CameraShake.h"
#include "platform/tween/Tweens.h"

void CameraShake::Awake() {
    z = transform().localPosition().z;
}

void CameraShake::shake(float shake_time, float strength, float delay) {
    cor = StartCoroutine(_shake(shake_time, strength, delay));
}

void CameraShake::stopShake() {
    // This also cancels a shake still waiting out its delay, which has no tween yet.
    StopAllCoroutines();
    tween.Kill(false);
}

Routine CameraShake::_shake(float shake_time, float strength, float delay) {
    if (delay > 0) co_await WaitForSeconds{delay};
    tween = Tweens::ShakePosition(transform(), shake_time, strength, 20, 10, true).OnComplete([this] {
        transform().setLocalPosition({0, 0, z});
    });
    co_await NextFrame{};
}
