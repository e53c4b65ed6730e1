#pragma once
#include "screen/AspectValues.h"

// Sets the height of a bottom bar: on a screen that reports its density, room for the banner below it
// (twice the banner height and a margin); elsewhere the shape's own height.
class AspectFooter : public AspectValues<float> {
protected:
    void layout() override;

private:
    void apply(float v) override;
};
