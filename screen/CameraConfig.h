#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Fits the viewport of the camera on its object to a fixed width : height, with black bars above and
// below (a narrower screen) or left and right (a wider one).
class CameraConfig : public Component {
public:
    float m_x_aspect = 3;
    float m_y_aspect = 4;
    // Bars only on a screen wider than the aspect: a phone held upright keeps its whole screen, while a
    // desktop window turned landscape (or full screen on a wide monitor) is held to the aspect.
    bool only_when_wider = false;

    // The viewport (fractions of the screen, lower-left origin) that shows width : height whole.
    static Rect calcAspect(float width, float height);
    // Sets the viewport again for the screen's present size.
    void apply();

protected:
    void Awake() override { apply(); }
};
