/*
 * Turns a sprite's pixel size and pivot into a local rectangle, then into a world box that
 * encloses its four transformed corners.
 */
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Transform.h"

Rect SpriteRenderer::localRect() const {
    if (!sprite) return {};
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    float w = sprite->width() / ppu, h = sprite->height() / ppu;
    // A 200 by 100 pixel sprite at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2,
    // 1}.
    return {-sprite->pivot.x * w, -sprite->pivot.y * h, w, h};
}

Bounds SpriteRenderer::bounds() const {
    Rect r = localRect();
    const Transform& t = transform();
    Vector3 c0 = t.TransformPoint({r.x, r.y, 0});
    Bounds b{c0, {}};
    b.Encapsulate(t.TransformPoint({r.x + r.width, r.y, 0}));
    b.Encapsulate(t.TransformPoint({r.x, r.y + r.height, 0}));
    b.Encapsulate(t.TransformPoint({r.x + r.width, r.y + r.height, 0}));
    return b;
}
