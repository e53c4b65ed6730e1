#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

class Text;

// The now-playing title: each time it is shown it slides in from the left, stays 3 s, drifts out to the
// right while fading (5.8 s in all) and then hides itself.
class BGMtextAnimation : public Component {
public:
    // Its own rectangle's placement.
    Transform* rect = nullptr;
    // Home anchored position, read on creation.
    Vector2 pos{};
    Ref<Text> text;
    TweenHandle seq;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
