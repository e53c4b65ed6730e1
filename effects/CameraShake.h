#pragma once
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

// Shakes the camera it sits on; every shake ends with the camera back at (0, 0, z).
class CameraShake : public Component {
public:
    float z = 0;
    TweenHandle tween;
    RoutineHandle cor;

    void shake(float shake_time, float strength, float delay);
    void stopShake();

protected:
    void Awake() override;

private:
    Routine _shake(float shake_time, float strength, float delay);
};
