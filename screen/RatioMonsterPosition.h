#pragma once
#include "screen/RatioValues.h"

// Sets the local x of the monster's place for the shape (y kept, z 0).
class AspectMonsterPosition : public RatioValues<float> {
private:
    void apply(float v) override;
};
