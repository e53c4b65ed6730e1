#pragma once
#include "screen/RatioValues.h"

// Sets the anchored position of its UI rectangle for the shape.
class AspectPositionUI : public RatioValues<Vector2> {
private:
    void apply(Vector2 v) override;
};
