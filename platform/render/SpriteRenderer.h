#pragma once
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include <memory>

// Draws a sprite in the world at its pixels-per-unit size, around its pivot, tinted and optionally
// mirrored. A "_MainTex" texture in the property block replaces the sprite's texture (same region).
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    Bounds bounds() const override;
    // The sprite's rectangle in the object's local space (before scale): lower-left corner and size.
    Rect localRect() const;

private:
    Color color_ = Color::white();
};
