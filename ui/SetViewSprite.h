#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SpriteRenderer;

// A picture drawn only while experience balls are shown (checked each time it appears).
class SetViewSprite : public Component {
public:
    Ref<SpriteRenderer> sprite;

protected:
    void Awake() override;
    void OnEnable() override;
};
