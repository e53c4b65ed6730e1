#pragma once
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include <memory>
#include <string>

// A region of a texture with a pivot, drawn at `pixelsPerUnit` texture pixels per world unit.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                 // pixels in the texture, origin at its top-left corner; empty = whole texture
    Vector2 pivot{0.5f, 0.5f}; // fraction of the rect, from its lower-left corner
    float pixelsPerUnit = 100;
    float border[4]{0, 0, 0, 0}; // nine-slice: left, bottom, right, top in pixels

    float width() const { return rect.width > 0 ? rect.width : (texture ? float(texture->width()) : 0); }
    float height() const { return rect.height > 0 ? rect.height : (texture ? float(texture->height()) : 0); }
};
