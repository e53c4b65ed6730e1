#pragma once
#include "screen/AspectParent.h"

// Sets the height of a bottom bar: on a screen that reports its density, room for the banner below it
// (twice the banner height and a margin); elsewhere the shape's own height.
class AspectFooter : public AspectParent {
public:
    // One value a shape, set by the scene.
    float rate_16_9{};
    float rate_18_9{};
    float rate_19_9{};
    float rate_21_9{};
    float rate_3_4{};
    float rate_10_16{};

protected:
    void rait9_16() override { apply(rate_16_9); }
    void rait9_18() override { apply(rate_18_9); }
    void rait9_19() override { apply(rate_19_9); }
    void rait9_21() override { apply(rate_21_9); }
    void rait10_16() override { apply(rate_10_16); }
    void rait3_4() override { apply(rate_3_4); }
    void layout() override;

private:
    void apply(float v);
};
