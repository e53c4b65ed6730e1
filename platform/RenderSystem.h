#pragma once
#include "platform/Math.h"
#include <vector>

class Camera;
class Canvas;
class Engine;
class Graphic;
class Renderer;
class Scene;

// What is drawn this frame and in which order, shared by the window and the headless runs: canvases are
// laid out, world renderers are sorted per camera and their visibility is tracked (objects that leave
// every camera's view hear OnBecameInvisible), UI elements are listed per canvas in drawing order.
class RenderSystem {
public:
    struct WorldItem {
        Renderer* renderer;
        int layerRank;
        int order;
        float z;
        size_t index; // creation order, keeps equal keys stable
    };
    struct UiItem {
        Graphic* graphic;
        Rect clip; // screen clip (width 0: none)
    };
    struct CanvasPass {
        Canvas* canvas;
        std::vector<UiItem> items;
    };
    struct CameraPass {
        Camera* camera;
        std::vector<WorldItem> items;
        std::vector<CanvasPass> canvases; // camera and world canvases drawn with this camera
    };
    struct Frame {
        std::vector<CameraPass> cameras;
        std::vector<CanvasPass> overlays; // above everything, back to front
    };

    // Hooks the system into the current engine (once per engine); every renderer, camera and canvas
    // does this on creation, so scenes and tests need nothing extra.
    static void ensureInstalled();
    // Builds this frame's lists from the scene (the engine calls it before drawing).
    static void prepare(Scene& scene);
    static const Frame& frame();
    // World renderers under the overlay canvas list of a camera's world canvases, etc. are in frame().
    static int preparedFrames();
};
