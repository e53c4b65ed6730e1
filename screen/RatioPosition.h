#pragma once
#include "screen/RatioValues.h"

// Sets the local position of its object for the shape (z 0).
class AspectPosition : public RatioValues<Vector2> {
private:
    void apply(Vector2 v) override;
};
