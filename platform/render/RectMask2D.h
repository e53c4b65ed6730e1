#pragma once
#include "platform/core/Component.h"

// Clips the drawing and the touches of everything below its object to its rectangle (a scroll view's
// viewport).
class RectMask2D : public Component {
public:
    // Its rectangle on the screen (pixels, lower-left origin).
    Rect screenRect() const;
};
