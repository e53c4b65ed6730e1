#pragma once
#include "platform/core/Math.h"

class Camera;
class Transform;

// Conversions between screen pixels and UI rectangles. A null camera means an overlay canvas, whose world
// positions are screen pixels.
namespace RectTransformUtility {
// The four corners of a UI rectangle in world space: lower-left, upper-left, upper-right, lower-right.
void GetWorldCorners(const Transform& t, Vector3 out[4]);
Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
// The world point on the rectangle's plane under a screen point.
bool ScreenPointToWorldPointInRectangle(const Transform& rect, Vector2 screen, const Camera* cam,
                                        Vector3& world);
// The point in the rectangle's local space under a screen point.
bool ScreenPointToLocalPointInRectangle(const Transform& rect, Vector2 screen, const Camera* cam,
                                        Vector2& local);
bool RectangleContainsScreenPoint(const Transform& rect, Vector2 screen, const Camera* cam);
// The world (x, y) a camera shows at a screen point, and whether a rectangle holds a world (x, y) at its
// own depth: RectangleContainsScreenPoint in two steps, for callers that test many rectangles under one
// point.
Vector2 ScreenToWorldPoint(const Camera* cam, Vector2 screen);
bool RectangleContainsWorldPoint(const Transform& rect, Vector2 world);
// The rectangle's screen box (the bounds of its corners), through its canvas's camera.
Rect screenRectOf(const Transform& t);
// The camera that shows a UI object's canvas (null for overlay or no canvas).
const Camera* cameraFor(const Transform& t);
} // namespace RectTransformUtility
