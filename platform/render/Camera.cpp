/*
 * Places an orthographic camera on the screen and converts points between screen pixels, viewport
 * fractions and world units. Screen-to-world conversions and their inverses go through viewport
 * space, so the pixel rectangle matters in one half and the camera's position and size in the
 * other. Nothing is cached: each conversion reads the current screen size, rectangle or transform
 * again, so a resize or move shows in the next call.
 */
#include "platform/render/Camera.h"
#include "platform/core/InsertionSort.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include <algorithm>

void Camera::Awake() {
    RenderSystem::ensureInstalled();
}

// The first match in the scene's object order wins; a tagged object whose camera is disabled does
// not end the search.
Camera* Camera::main() {
    Scene* s = Scene::current();
    if (!s) return nullptr;
    for (auto& o : s->objects()) // asked for every tap: no list is built
        if (o->tag == "MainCamera" && o->activeInHierarchy() && !o->isPendingDestroy())
            if (auto* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    static std::vector<Camera*> out; // asked for every frame: the buffer is kept
    out.clear();
    if (Scene* s = Scene::current())
        s->ForEachObjectOfType<Camera>([](Camera* c) {
            if (c->isActiveAndEnabled()) out.push_back(c);
        });
    insertionSort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1;
}

float Camera::worldPerPixel() const {
    Rect r = pixelRect();
    // The full view height is twice orthographicSize: size 5 in a viewport 1000 pixels high gives
    // 0.01 units per pixel. An empty viewport gives 0.
    return r.height > 0 ? 2 * orthographicSize / r.height : 0;
}

Rect Camera::worldRect() const {
    Vector3 p = transform().position();
    float hh = orthographicSize, hw = orthographicSize * aspect();
    return {p.x - hw, p.y - hh, 2 * hw, 2 * hh};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 p = transform().position();
    float hh = orthographicSize, hw = orthographicSize * aspect();
    // Fraction 0.5 is the camera's centre: with size 5 and aspect 0.5, hw is 2.5, so v.x = 1 lands
    // 2.5 units right of it.
    return {p.x + (v.x - 0.5f) * 2 * hw, p.y + (v.y - 0.5f) * 2 * hh, p.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 p = transform().position();
    float hh = orthographicSize, hw = orthographicSize * aspect();
    // A view with no extent maps to the centre, 0.5, instead of dividing by zero.
    return {hw > 0 ? (w.x - p.x) / (2 * hw) + 0.5f : 0.5f, hh > 0 ? (w.y - p.y) / (2 * hh) + 0.5f : 0.5f,
            w.z - p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}
