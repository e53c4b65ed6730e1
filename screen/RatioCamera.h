#pragma once
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "screen/RatioValues.h"

// Sets the orthographic size of the camera on its object: how much of the battle field the shape shows.
class AspectCamera : public RatioValues<float> {
public:
    Ref<Camera> c; // taken from its own object on creation

protected:
    void remember() override;

private:
    void apply(float v) override;
};
