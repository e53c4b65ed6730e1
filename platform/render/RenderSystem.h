#pragma once
#include "platform/core/Math.h"
#include <cstdint>
#include <vector>

class Camera;
class Canvas;
class Graphic;
class Renderer;
class RectMask2D;
class Scene;

// What is drawn this frame and in which order, the same for the window and the headless runs.
// World: each camera (by depth) draws the renderers it sees, together with its camera and world canvases,
// ordered by sorting layer, then order in layer, then distance (farther first), then creation order.
// Then the overlay canvases, by sorting order. Inside a canvas, elements draw in hierarchy order; a
// nested canvas that overrides sorting draws at its own order. Renderers that stop being seen by every
// camera hear OnBecameInvisible (headless too, so objects that leave the view can give themselves back).
class RenderSystem {
public:
    struct UiItem {
        Graphic* graphic;
        Rect clip;    // screen pixels
        bool clipped; // under a RectMask2D
        int order;    // canvas sorting order it draws at
        size_t seq;   // hierarchy order
        int mask;     // the innermost RectMask2D above it: index into Frame::masks (-1: none)
    };
    // A RectMask2D in the lists, with the one that encloses it (index into Frame::masks, -1: none).
    struct MaskNode {
        RectMask2D* mask;
        int parent;
    };
    // A mask's clip as it stands: what it and the masks around it leave (clipped: some mask is on), and
    // its own rectangle (on: the mask itself is on).
    struct MaskClip {
        Rect rect;
        bool clipped;
        Rect own{};
        bool on = false;
    };
    struct UiList {
        Canvas* canvas;
        std::vector<UiItem> items; // back to front
    };
    struct WorldItem {
        Renderer* renderer = nullptr; // a world renderer, or
        Graphic* graphic = nullptr;   // a UI element outside any canvas (world text), or
        int canvasList = -1;          // a camera/world canvas: index into Frame::canvasLists
        int layerRank = 0;
        int order = 0;
        float z = 0;
        size_t index = 0;
    };
    struct CameraPass {
        Camera* camera;
        std::vector<WorldItem> items; // back to front
    };
    struct Frame {
        std::vector<CameraPass> cameras;
        std::vector<UiList> canvasLists;
        std::vector<UiItem> overlay; // back to front
        std::vector<MaskNode> masks; // outer masks come before the ones inside them
    };

    // Hooks the system into the current engine (once per engine, before each render); renderers,
    // cameras and canvases do this on creation, so scenes and tests need nothing extra.
    static void ensureInstalled();
    // Lays out the canvases, builds this frame's lists and tracks visibility.
    static void prepare(Scene& scene);
    // The lists made by the last prepare().
    static const Frame& frame();
    // Builds the lists now without touching visibility (the UI hit test uses it).
    // With uiOnly, the canvases alone (the UI hit test): the world renderers are left out, which keeps the
    // canvases' order among themselves (their ties are broken by creation, after every renderer).
    static void collect(Scene& scene, Frame& out, bool uiOnly = false);
    // The same lists by walking every canvas now, not from the kept ones (what those are checked against).
    static void collectByWalking(Scene& scene, Frame& out);
    // The canvases alone, also the elements, canvases and masks switched off now (for the UI hit test,
    // which keeps the lists while the tree keeps its shape and asks at each raycast what is on). Among
    // the elements that are on, the order is collect()'s.
    static void collectAllUi(Scene& scene, Frame& out);
    // Each mask's clip as it stands now (screen pixels), worked out as collect() does, for lists kept
    // while things move; masks switched off, or on objects switched off, clip nothing.
    static void maskClips(const Frame& frame, std::vector<MaskClip>& out);
    // What the kept canvas lists depend on besides what is switched on and where things are: the tree's
    // shape, the cameras, the canvases' sorting fields and switches and the root canvases (plain fields,
    // so they are read and compared). Few values, cheap to gather.
    static void uiListKey(const Scene& scene, std::vector<uint64_t>& key);
    static int preparedFrames();
    // A run that never draws (the headless runner) needs only who is seen, for objects that leave the
    // view: the draw lists are then not built each frame, and isVisible() is kept only for objects with
    // a component that overrides OnBecameInvisible. The UI hit test still builds its own lists.
    static void setVisibilityOnly(bool on);
    static bool visibilityOnly() { return visibilityOnly_; }

private:
    static void collectLists(Scene& scene, Frame& out, bool uiOnly, bool everything, bool walk);
    static inline bool visibilityOnly_ = false;

public:
};
