#pragma once
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "screen/AspectParent.h"

// Sets the orthographic size of the camera on its object: how much of the battle field the shape shows.
class AspectCamera : public AspectParent {
public:
    // One value a shape, set by the scene.
    float rate_16_9{};
    float rate_18_9{};
    float rate_19_9{};
    float rate_21_9{};
    float rate_3_4{};
    float rate_10_16{};
    Ref<Camera> c; // taken from its own object on creation

protected:
    void rait9_16() override { apply(rate_16_9); }
    void rait9_18() override { apply(rate_18_9); }
    void rait9_19() override { apply(rate_19_9); }
    void rait9_21() override { apply(rate_21_9); }
    void rait10_16() override { apply(rate_10_16); }
    void rait3_4() override { apply(rate_3_4); }
    void remember() override;

private:
    void apply(float v);
};
