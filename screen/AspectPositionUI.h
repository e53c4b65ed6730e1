#pragma once
#include "screen/AspectValues.h"

// Sets the anchored position of its UI rectangle for the shape.
class AspectPositionUI : public AspectValues<Vector2> {
private:
    void apply(Vector2 v) override;
};
