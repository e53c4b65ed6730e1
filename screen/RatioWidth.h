#pragma once
#include "screen/RatioValues.h"

// Sets the local x of its object for the shape (y kept, z 0): things that stand left or right of the
// middle move in on narrow screens.
class AspectWidth : public RatioValues<float> {
private:
    void apply(float v) override;
};
