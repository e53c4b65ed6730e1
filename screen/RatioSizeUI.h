#pragma once
#include "screen/RatioValues.h"

// Sets the height of its UI rectangle for the shape (width kept).
class AspectSizeUI : public RatioValues<float> {
private:
    void apply(float v) override;
};
