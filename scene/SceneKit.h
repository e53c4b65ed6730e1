#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include <memory>
#include <string>
#include <vector>

class AnimationClip;
class Button;
class GameObject;
class Scene;
class SpriteRenderer;
struct Sprite;

// Small builders the scene uses to lay out objects: pictures from the content pack by name, UI boxes,
// texts, buttons and world sprites.
class SceneKit {
public:
    // UI pictures are pixel art drawn three canvas units to a pixel (nine-slice borders included).
    static constexpr float kUiPpu = 100.0f / 3.0f;

    // A picture of the content pack, with its nine-slice borders and pivot; `ppu` texture pixels per unit.
    static std::shared_ptr<Sprite> sprite(const std::string& name, float ppu = kUiPpu);
    // The frames of a sheet (a horizontal strip), each a sprite of its own.
    static std::vector<std::shared_ptr<Sprite>> frames(const std::string& name, float ppu = 1);
    static float sheetFps(const std::string& name, float fallback = 12);

    // A UI object under `parent` anchored at `anchor` (fractions of the parent), `pos` from the anchor.
    static GameObject& ui(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                          Vector2 size, Vector2 pivot = {0.5f, 0.5f});
    // A UI object filling its parent, inset by `inset` on every side.
    static GameObject& fill(GameObject& parent, const std::string& name, float inset = 0);
    static Image& image(GameObject& parent, const std::string& name, const std::string& spriteName,
                        Vector2 anchor, Vector2 pos, Vector2 size, Image::Type type = Image::Type::Sliced);
    static Text& text(GameObject& parent, const std::string& name, const std::string& s, int fontSize,
                      Color c, Vector2 anchor, Vector2 pos, Vector2 size,
                      TextAnchor align = TextAnchor::MiddleCenter, bool outline = true);
    static Button& button(GameObject& parent, const std::string& name, const std::string& label,
                          Vector2 anchor, Vector2 pos, Vector2 size, int fontSize = 40);
    // A horizontal bar: a frame image with a fill image inside; returns the fill.
    static Image& bar(GameObject& parent, const std::string& name, const std::string& frame,
                      const std::string& fill, Vector2 anchor, Vector2 pos, Vector2 size,
                      Color fillColor = Color::white());
    static SpriteRenderer& worldSprite(Scene& scene, GameObject* parent, const std::string& name,
                                       std::shared_ptr<Sprite> sprite, Vector3 pos, int order,
                                       const std::string& layer = "Default");
    // A looping clip that shows `frames` in turn at `fps`.
    static std::shared_ptr<AnimationClip>
    spriteLoop(const std::string& name, const std::vector<std::shared_ptr<Sprite>>& frames, float fps);
    // A window frame with its title plate, placed on `canvas`'s window layer (ui/WindowLayer.h): it draws
    // above the whole battle field, the last shown on top. A modal window (the default) also takes every
    // touch around it while shown; an informing one (`modal` false) lets them through.
    static GameObject& window(GameObject& canvas, const std::string& name, const std::string& title,
                              Vector2 pos, Vector2 size, bool modal = true);
    // A press of `b` hides `window` (the handler dies with the window).
    static void closesOnClick(Button& b, GameObject& window);
    // The escape or back key closes `window` through `close`, as a press of it would.
    static void closableBy(GameObject& window, Button& close);
    // The auto-mode countdown of `window`: its "AUTO:10" label, and the countdown that presses `button` ten
    // seconds after the window is shown (in auto mode). Returns the label.
    static Text& autoCountdown(GameObject& window, Button& button, int fontSize, Vector2 pos, Vector2 size);
    // Colours of the game's UI.
    static Color gold() { return Color::rgba8(255, 214, 110); }
    static Color cream() { return Color::rgba8(250, 240, 220); }
};
