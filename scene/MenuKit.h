#pragma once
#include "platform/core/Math.h"
#include "scene/ShapeLayout.h"
#include <string>

class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
class windowAnimation;

// The common parts of the menu windows (status, souls, options): the frame that slides in from the
// right and out again, its close control (also pressed by the escape key), and the controls they share.
class MenuKit {
public:
    // Where a menu window stands: between the top counters and the menu bar, on every screen shape.
    static constexpr Vector2 kWindowSize{800, 1420};
    static constexpr float kWindowY = 8;
    // Home of a closed window: off the right edge of the widest screen (3:4 is 1440 units across).
    static constexpr float kParkedX = 1500;
    // The menu bar's top at its highest (it rises above the banner's strip when the banner is large).
    static constexpr float kMenuBarTop = ShapeLayout::kMenuBarY + ShapeLayout::kMenuBarHeight + 40;

    struct Frame {
        GameObject* window;
        windowAnimation* anim;
        Button* close;
    };
    // A window frame on the window layer of `parent`'s canvas with its title, a close button at its top
    // right that slides it out, and a sheet that keeps the battle behind it from taking taps while
    // leaving the menu bar pressable. The window starts hidden. The canvas is 1920 units tall on every
    // screen shape (it matches the height), so the menu bar's top is at the same height everywhere.
    static Frame window(GameObject& parent, const std::string& name, const std::string& title);
    // A label of the window's texts: left-aligned, cream.
    static Text& label(GameObject& parent, const std::string& name, const std::string& s, int size,
                       Vector2 anchor, Vector2 pos, Vector2 box);
    // An on/off switch with its label on the left.
    static Toggle& toggle(GameObject& parent, const std::string& name, const std::string& caption,
                          Vector2 pos, float width);
    // A 0..100 slider of whole numbers with its value text above it; returns the slider (the text is its
    // child "Value").
    static Slider& slider(GameObject& parent, const std::string& name, Vector2 pos, float width,
                          Text*& value);
    // Five small stars in a row; `stars[i]` is the lit star i. With `slots` the unlit ones show as empty
    // stars (the soul rows go without: nine rows of five pictures more to lay out every frame).
    static void stars(GameObject& parent, Vector2 anchor, Vector2 pos, float size, GameObject* (&stars)[5],
                      bool slots = true);
};
