/*
 * Gives UI elements their final colour, screen box and hit tests. The geometry is left to
 * RectTransformUtility, while canvas, group alpha and masks are looked up through the object's
 * parents at each call.
 */
#include "platform/render/Graphic.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/RectTransformUtility.h"

Canvas* Graphic::canvas() const {
    return canvasOf(gameObject());
}

Color Graphic::drawColor() const {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    // Group alpha multiplies on top of the tint: colour alpha 1, tint 0.5 and group 0.5 draw at
    // 0.25.
    c.a *= CanvasGroup::alphaOf(gameObject());
    return c;
}

Rect Graphic::screenRect() const {
    return RectTransformUtility::screenRectOf(transform());
}

bool Graphic::hitTest(Vector2 screen) const {
    const Transform& t = transform();
    if (!rectContainsScreenPoint(screen, RectTransformUtility::cameraFor(t))) return false;
    // Starts at the parent, so a mask on this same object does not clip it; one enabled mask
    // missing the point is enough to reject it.
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* m = p->GetComponent<RectMask2D>(); m && m->enabled() && !m->screenRect().contains(screen))
            return false;
    return true;
}

bool Graphic::rectContainsScreenPoint(Vector2 screen, const Camera* cam) const {
    return RectTransformUtility::RectangleContainsScreenPoint(transform(), screen, cam);
}

bool Graphic::rectContainsWorldPoint(Vector2 world) const {
    return RectTransformUtility::RectangleContainsWorldPoint(transform(), world);
}
