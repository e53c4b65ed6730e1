#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Reads the screen's safe area for a bottom bar. A desktop window has no notch or home bar (its safe
// area is the whole window), so nothing moves; the bar keeps its scene place.
class iOSSafeAreaFooter : public Component {
public:
    Rect safe_area;                // pixels, lower-left origin
    RectTransform* rect = nullptr; // its own rectangle

protected:
    void Awake() override;
};
