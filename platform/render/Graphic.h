#pragma once
#include "platform/core/Component.h"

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
    // Whether a screen point hits it (its rectangle, clipped by masks above).
    virtual bool hitTest(Vector2 screen) const;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};
