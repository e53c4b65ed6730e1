/*
 * Converts points between screen pixels, world space and a rectangle's local space. The caller
 * passes the camera, and a null one lets coordinates through unchanged. Hit tests go from screen
 * to world to local at the rectangle's own depth; screenRectOf() goes the other way, from local
 * corners to world to screen, and picks its camera itself.
 */
#include "platform/render/RectTransformUtility.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include <algorithm>

namespace RectTransformUtility {

void GetWorldCorners(const Transform& t, Vector3 out[4]) {
    Rect r = t.localRect();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

const Camera* cameraFor(const Transform& t) {
    // A canvas's answer stands even when it is null; only objects outside any canvas get the main
    // camera.
    if (Canvas* c = canvasOf(t.gameObject())) return c->eventCamera();
    return Camera::main();
}

Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world) {
    return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}

bool ScreenPointToWorldPointInRectangle(const Transform& rect, Vector2 screen, const Camera* cam,
                                        Vector3& world) {
    float z = rect.position().z;
    world = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
    // The camera supplies x and y only; depth is taken from the rectangle's position.
    world.z = z;
    // Always true, and no sign that the point lies inside: use RectangleContainsScreenPoint() for
    // that.
    return true;
}

bool ScreenPointToLocalPointInRectangle(const Transform& rect, Vector2 screen, const Camera* cam,
                                        Vector2& local) {
    // As ScreenPointToWorldPointInRectangle then InverseTransformPoint, with one walk up the parents.
    Vector3 w = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
    local = rect.InverseTransformPointAtOwnDepth(w.xy()).xy();
    return true;
}

bool RectangleContainsScreenPoint(const Transform& rect, Vector2 screen, const Camera* cam) {
    return RectangleContainsWorldPoint(rect, ScreenToWorldPoint(cam, screen));
}

Vector2 ScreenToWorldPoint(const Camera* cam, Vector2 screen) {
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
}

bool RectangleContainsWorldPoint(const Transform& rect, Vector2 world) {
    // As ScreenPointToLocalPointInRectangle then localRect(), with one walk up the parents for both.
    Rect own;
    // Tested in local space, so a turned rectangle is matched by its real shape and not its box.
    // The call also fills `own`, which must happen before contains().
    const Vector2 local = rect.InverseTransformPointAtOwnDepth(world, &own).xy();
    return own.contains(local);
}

Rect screenRectOf(const Transform& t) {
    Vector3 c[4];
    GetWorldCorners(t, c);
    const Camera* cam = cameraFor(t);
    // All four corners count, since rotation can make any of them the extreme: a 100-pixel square
    // turned by 45 degrees gives a box about 141 wide.
    Vector2 lo = WorldToScreenPoint(cam, c[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 s = WorldToScreenPoint(cam, c[i]);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace RectTransformUtility
