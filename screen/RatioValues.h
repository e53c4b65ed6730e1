#pragma once
#include "screen/RatioParent.h"

// An adapter that holds one value of type T for each screen shape and applies the present shape's value:
// the six shape operations all come down to `apply` with that shape's field.
template <typename T> class RatioValues : public AspectParent {
public:
    // One value a shape, set by the scene.
    T rate_16_9{};
    T rate_18_9{};
    T rate_19_9{};
    T rate_21_9{};
    T rate_3_4{};
    T rate_10_16{};

protected:
    void rait9_16() override { apply(rate_16_9); }
    void rait9_18() override { apply(rate_18_9); }
    void rait9_19() override { apply(rate_19_9); }
    void rait9_21() override { apply(rate_21_9); }
    void rait10_16() override { apply(rate_10_16); }
    void rait3_4() override { apply(rate_3_4); }
    virtual void apply(T v) = 0;
};
