#pragma once
#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"
#include <memory>

// A sprite (or a plain colour) stretched over the rectangle; sliced keeps the sprite's borders unscaled;
// filled shows only `fillAmount` of it, horizontally, vertically or as a pie.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 = from the left, 1 = from the right. Vertical: 0 = from the bottom, 1 = from the top.
    // Radial: 0 = from the bottom, 1 = right, 2 = top, 3 = left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    std::shared_ptr<Sprite> sprite;
    // Drawn instead of `sprite` while set (a control's pressed or disabled look).
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};
