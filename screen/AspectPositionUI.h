#pragma once
#include "screen/AspectParent.h"

// Sets the anchored position of its UI rectangle for the shape.
class AspectPositionUI : public AspectParent {
public:
    // One value a shape, set by the scene.
    Vector2 rate_16_9{};
    Vector2 rate_18_9{};
    Vector2 rate_19_9{};
    Vector2 rate_21_9{};
    Vector2 rate_3_4{};
    Vector2 rate_10_16{};

protected:
    void rait9_16() override { apply(rate_16_9); }
    void rait9_18() override { apply(rate_18_9); }
    void rait9_19() override { apply(rate_19_9); }
    void rait9_21() override { apply(rate_21_9); }
    void rait10_16() override { apply(rate_10_16); }
    void rait3_4() override { apply(rate_3_4); }

private:
    void apply(Vector2 v);
};
