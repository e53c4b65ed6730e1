#pragma once
#include "screen/RatioValues.h"

// Moves a menu bar up (or down) by the shape's value on tall screens, where the banner is at its
// largest; elsewhere the bar stays where the scene put it.
class AspectMenuFooter : public RatioValues<float> {
protected:
    void remember() override;
    void layout() override;

private:
    void apply(float v) override;
    float base_y_ = 0; // where the scene put it
};
