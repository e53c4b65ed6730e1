#pragma once
#include "screen/AspectValues.h"

// Sets the height of its UI rectangle for the shape (width kept).
class AspectSizeUI : public AspectValues<float> {
private:
    void apply(float v) override;
};
