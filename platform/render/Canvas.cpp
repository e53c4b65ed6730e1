#include "platform/render/Canvas.h"
#include "platform/core/InsertionSort.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include <algorithm>
#include <cmath>
#include <cstring>

Canvas* canvasOf(const GameObject& o) {
    return o.GetComponentInParentCached<Canvas>();
}

void Canvas::Awake() {
    RenderSystem::ensureInstalled();
    transform().makeRect();
    refresh();
}

void Canvas::OnEnable() {
    refresh();
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !canvasOf(*p);
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    switch (root->renderMode) {
    case CanvasRenderMode::ScreenSpaceOverlay:
        return nullptr;
    case CanvasRenderMode::ScreenSpaceCamera:
        return root->worldCamera.get();
    case CanvasRenderMode::WorldSpace:
        return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

namespace {
// Equal to the bit, so that leaving a write out keeps even the sign of a zero.
template <class T> bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

Rect Canvas::pixelRect() const {
    return const_cast<Canvas*>(this)->rootCanvas()->pixelRectOfRoot();
}

Rect Canvas::pixelRectOfRoot() const {
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera) return worldCamera->pixelRect();
    return {0, 0, float(Screen::width()), float(Screen::height())};
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    return root->scaleFactorOfRoot(root->pixelRectOfRoot());
}

float Canvas::scaleFactorOfRoot(Rect pr) const {
    const Canvas* root = this;
    if (root->renderMode == CanvasRenderMode::WorldSpace) return 1;
    if (root->scaleMode == CanvasScaleMode::ConstantPixelSize)
        return root->constantScaleFactor > 0 ? root->constantScaleFactor : 1;
    if (root->referenceResolution.x <= 0 || root->referenceResolution.y <= 0 || pr.width <= 0 ||
        pr.height <= 0)
        return 1;
    Blend& b = root->blend_;
    if (b.width == pr.width && b.height == pr.height && b.refX == root->referenceResolution.x &&
        b.refY == root->referenceResolution.y && same(b.match, root->matchWidthOrHeight))
        return b.factor;
    // Blending on a log scale keeps the scale halfway between "fit width" and "fit height" symmetric.
    float lw = std::log2(pr.width / root->referenceResolution.x);
    float lh = std::log2(pr.height / root->referenceResolution.y);
    const float f = std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(root->matchWidthOrHeight)));
    b = {pr.width,
         pr.height,
         root->referenceResolution.x,
         root->referenceResolution.y,
         root->matchWidthOrHeight,
         f};
    return f;
}

Vector2 Canvas::size() const {
    return transform().rectSize();
}

int Canvas::effectiveSortingOrder() {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    GameObject* p = gameObject().parent();
    Canvas* parent = p ? canvasOf(*p) : nullptr;
    return parent ? parent->effectiveSortingOrder() : sortingOrder;
}

// The inputs of a refresh of a canvas on no parent, with a camera on no parent whose placement no lazy
// writer holds: its world position is then its local one.
Canvas::Fitted Canvas::fitNow(const Camera* cam) const {
    Fitted f;
    f.valid = true;
    f.screenW = Screen::width();
    f.screenH = Screen::height();
    f.camera = cam;
    if (cam) {
        f.cameraChanges = cam->transform().changes();
        f.orthographicSize = cam->orthographicSize;
        f.cameraRect = cam->rect;
    }
    f.ownChanges = transform().changes();
    f.planeDistance = planeDistance;
    f.matchWidthOrHeight = matchWidthOrHeight;
    f.constantScaleFactor = constantScaleFactor;
    f.referenceResolution = referenceResolution;
    f.renderMode = renderMode;
    f.scaleMode = scaleMode;
    return f;
}

// Asked of every root canvas every frame: what changes most often is looked at first.
bool Canvas::stillFitted(const Camera* cam) const {
    const Fitted& was = fitted_;
    if (!was.valid || was.camera != cam || was.screenW != Screen::width() || was.screenH != Screen::height())
        return false;
    const Transform& t = transform();
    if (t.changes() != was.ownChanges || t.parent() || t.hasLazyWriter()) return false;
    if (cam) {
        const Transform& c = cam->transform();
        if (c.changes() != was.cameraChanges || c.parent() || c.hasLazyWriter() ||
            !same(cam->orthographicSize, was.orthographicSize) || !same(cam->rect, was.cameraRect))
            return false;
    }
    return same(planeDistance, was.planeDistance) && same(matchWidthOrHeight, was.matchWidthOrHeight) &&
           same(constantScaleFactor, was.constantScaleFactor) &&
           same(referenceResolution, was.referenceResolution) && renderMode == was.renderMode &&
           scaleMode == was.scaleMode;
}

void Canvas::refresh() {
    if (!isRootCanvas() || renderMode == CanvasRenderMode::WorldSpace) return;
    Transform& t = transform();
    Camera* const fitCamera = renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    // Nothing it is placed from has changed since the last refresh, nor has anyone moved it.
    if (stillFitted(fitCamera)) return;
    const Rect pr = pixelRectOfRoot();
    const float sf = scaleFactorOfRoot(pr);
    const Vector2 size{pr.width / sf, pr.height / sf};
    Camera* cam = renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    Vector3 pos, scale;
    if (cam) {
        // In front of the camera, one canvas unit = scale × the camera's world units per pixel, so world
        // positions read from UI objects are world positions the camera shows at that spot.
        Vector3 cp = cam->transform().position();
        float wpp = cam->worldPerPixel();
        pos = {cp.x, cp.y, cp.z + planeDistance};
        scale = {sf * wpp, sf * wpp, sf * wpp};
    } else {
        pos = {pr.x + pr.width / 2, pr.y + pr.height / 2, 0};
        scale = {sf, sf, 1};
    }
    // Every frame asks this of every root canvas, and the screen seldom changes: a canvas on no parent that
    // already stands so is left as it is (the writes would store the very same values).
    if (!(!t.parent() && (size.x != 0 || size.y != 0) && same(t.parentRectSizeOverride(), size) &&
          same(t.localPosition(), pos) && same(t.localRotation(), Quaternion::identity()) &&
          same(t.localScale(), scale))) {
        t.setParentRectSizeOverride(size);
        t.setPosition(pos);
        t.setRotation(Quaternion::identity());
        t.setLocalScale(scale);
    }
    fitted_ = fitNow(fitCamera);
    fitted_.valid = size.x != 0 || size.y != 0; // an empty screen is placed anew each time, as before
}

const std::vector<Canvas*>& Canvas::rootCanvases() {
    static std::vector<Canvas*> out; // asked for every frame: the buffer is kept
    out.clear();
    if (Scene* s = Scene::current())
        s->ForEachObjectOfType<Canvas>([](Canvas* c) {
            if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
        });
    insertionSort(out.begin(), out.end(),
                  [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}
