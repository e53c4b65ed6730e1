#pragma once
#include "platform/core/Component.h"

class Camera;
class Canvas;

// Base of UI elements that draw in a canvas (images, texts). Its rectangle is its object's UI rectangle.
class Graphic : public Component {
public:
    bool raycastTarget = true; // found by the UI hit test (touches stop here)

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // A control's state tint (pressed, disabled), multiplied with the colour when drawn.
    Color stateTint() const { return tint_; }
    void setStateTint(Color c) { tint_ = c; }

    Canvas* canvas() const;
    // Colour × tint × the alpha of the canvas groups above.
    Color drawColor() const;
    // The screen box of its rectangle (pixels, lower-left origin).
    Rect screenRect() const;
    // Whether a screen point hits it (its rectangle, clipped by masks above). The event system's raycast
    // makes the same two tests from its kept lists (rectContainsScreenPoint, then the masks it knows).
    bool hitTest(Vector2 screen) const;
    // Its rectangle alone, seen through `cam`, the camera of its canvas (null: an overlay canvas).
    bool rectContainsScreenPoint(Vector2 screen, const Camera* cam) const;
    // The same test for the world (x, y) that camera shows at that point (RectTransformUtility).
    bool rectContainsWorldPoint(Vector2 world) const;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};
