#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Reads the screen's safe area for a top element. A desktop window has no notch (its safe area is the
// whole window), so nothing moves; the element keeps its scene place.
class iOSSafeAreaChangeY : public Component {
public:
    Rect safe_area;                // pixels, lower-left origin
    RectTransform* rect = nullptr; // its own rectangle

protected:
    void Awake() override;
};
