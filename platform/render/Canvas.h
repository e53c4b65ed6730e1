#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <string>
#include <vector>

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree (its object must be a UI object). A screen-space canvas sizes its own rectangle
// from the screen and the reference resolution: the scale is blended between fitting the width and
// fitting the height by `matchWidthOrHeight` (0 = width, 1 = height, on a log scale), and the rectangle is
// the screen divided by that scale. Overlay canvases draw above the world in screen pixels; a camera
// canvas sits in front of its camera in world units (so UI positions and world positions agree); a world
// canvas is placed and scaled by its transform. A nested canvas may draw in its own sorting order.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;   // for ScreenSpaceCamera (falls back to overlay when missing)
    float planeDistance = 100; // ScreenSpaceCamera: distance in front of the camera
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1; // ConstantPixelSize
    bool overrideSorting = false;  // nested canvases: draw in sortingOrder instead of the parent's order
    int sortingOrder = 0;
    // Camera and world canvases sort among the world's renderers by layer and order, like a renderer.
    std::string sortingLayerName = "Default";

    bool isRootCanvas() const;
    // The nearest root canvas above (itself for a root).
    Canvas* rootCanvas();
    // Canvas units → screen pixels.
    float scaleFactor() const;
    // The screen area the canvas covers (pixels, lower-left origin).
    Rect pixelRect() const;
    // Its rectangle's size in canvas units.
    Vector2 size() const;
    // The camera that turns this canvas's world positions into screen pixels (null: overlay, world =
    // screen pixels).
    Camera* eventCamera() const;
    // The sorting order the canvas draws at (its own when overriding or a root, else the parent's).
    int effectiveSortingOrder();

    // Re-lays the root from the screen (and camera); run each frame before drawing, and on creation.
    void refresh();
    // Every active root canvas, ordered back to front.
    // Valid until the next call.
    static const std::vector<Canvas*>& rootCanvases();

private:
    // pixelRect() and scaleFactor() of a root canvas, the screen area given.
    Rect pixelRectOfRoot() const;
    float scaleFactorOfRoot(Rect pr) const;
    // The last blend of the scaler worked out, and what it was worked out from: every frame asks again.
    struct Blend {
        float width = 0, height = 0, refX = 0, refY = 0, match = 0, factor = 1;
    };
    mutable Blend blend_;
    // What the last refresh placed the canvas from, and the count of its own placement's writes after it:
    // while all of it stands, a refresh would write the very same values.
    struct Fitted {
        bool valid = false;
        int screenW = 0, screenH = 0;
        const Camera* camera = nullptr;
        uint32_t cameraChanges = 0, ownChanges = 0;
        float orthographicSize = 0, planeDistance = 0, matchWidthOrHeight = 0, constantScaleFactor = 0;
        Rect cameraRect;
        Vector2 referenceResolution;
        CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
        CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    };
    Fitted fitted_;
    Fitted fitNow(const Camera* cam) const;
    bool stillFitted(const Camera* cam) const;

protected:
    void Awake() override;
    void OnEnable() override;
    // Again at the first frame: the scene may set the camera after adding the canvas.
    void Start() override { refresh(); }
};

// The canvas a UI object belongs to: the nearest Canvas component on it or above it (null when none).
Canvas* canvasOf(const GameObject& o);
