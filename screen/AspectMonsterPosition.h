#pragma once
#include "screen/AspectValues.h"

// Sets the local x of the monster's place for the shape (y kept, z 0).
class AspectMonsterPosition : public AspectValues<float> {
private:
    void apply(float v) override;
};
