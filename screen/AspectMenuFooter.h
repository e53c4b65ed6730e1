#pragma once
#include "screen/AspectParent.h"

// Moves a menu bar up (or down) by the shape's value on tall screens, where the banner is at its
// largest; elsewhere the bar stays where the scene put it.
class AspectMenuFooter : public AspectParent {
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
    void remember() override;
    void layout() override;

private:
    void apply(float v);
    float base_y_ = 0; // where the scene put it
};
