#pragma once
#include "screen/RatioValues.h"

// Sets the uniform local scale of its object for the shape: a background that must cover the view, or a
// layer of UI that stands beside the fighters and keeps their size when the camera shows more.
class RatioScale : public RatioValues<float> {
private:
    void apply(float v) override;
};
