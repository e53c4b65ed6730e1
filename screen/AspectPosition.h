#pragma once
#include "screen/AspectValues.h"

// Sets the local position of its object for the shape (z 0).
class AspectPosition : public AspectValues<Vector2> {
private:
    void apply(Vector2 v) override;
};
