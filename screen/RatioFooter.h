#pragma once
#include "screen/RatioValues.h"

// Sets the height of a bottom bar: on a screen that reports its density, room for the banner below it
// (twice the banner height and a margin); elsewhere the shape's own height.
class AspectFooter : public RatioValues<float> {
protected:
    void layout() override;

private:
    void apply(float v) override;
};
