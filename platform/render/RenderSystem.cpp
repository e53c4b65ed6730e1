#include "platform/render/RenderSystem.h"
#include "platform/core/InsertionSort.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/RectTransformUtility.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenManager.h"
#include <algorithm>
#include <bit>
#include <functional>
#include <memory>

namespace {
RenderSystem::Frame& current() {
    static RenderSystem::Frame f;
    return f;
}
int& preparedCount() {
    static int n = 0;
    return n;
}
std::weak_ptr<int>& installedToken() {
    static std::weak_ptr<int> t;
    return t;
}

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlaps(const Bounds& b, const Rect& r) {
    Vector3 lo = b.min(), hi = b.max();
    return hi.x >= r.x && lo.x <= r.x + r.width && hi.y >= r.y && lo.y <= r.y + r.height;
}

// `everything`: also what is switched off (only objects on their way out are left out).
void traverse(GameObject& o, int order, Rect clip, bool clipped, int mask,
              std::vector<RenderSystem::UiItem>& out, std::vector<RenderSystem::MaskNode>& masks, size_t& seq,
              bool isRoot, bool everything) {
    if ((!everything && !o.activeInHierarchy()) || o.isPendingDestroy()) return;
    if (!isRoot)
        if (auto* c = o.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting)
            order = c->sortingOrder;
    if (auto* m = o.GetComponent<RectMask2D>(); m && (everything || m->enabled())) {
        if (!everything) { // the kept hit lists work their clips out when asked
            Rect r = m->screenRect();
            clip = clipped ? intersect(clip, r) : r;
            clipped = true;
        }
        masks.push_back({m, mask});
        mask = static_cast<int>(masks.size()) - 1;
    }
    o.ForEachComponent<Graphic>([&](Graphic* g) {
        if (g->alive() && (everything || g->enabled())) out.push_back({g, clip, clipped, order, seq++, mask});
    });
    for (auto* ch : o.children())
        traverse(*ch, order, clip, clipped, mask, out, masks, seq, false, everything);
}

Bounds graphicBounds(const Graphic& g) {
    Vector3 c[4];
    RectTransformUtility::GetWorldCorners(g.transform(), c);
    Bounds b{c[0], {}};
    for (int i = 1; i < 4; ++i)
        b.Encapsulate(c[i]);
    return b;
}

// The renderers, active or not, whose object listens for leaving the view, in creation order. Kept
// until components come or go, so a frame that draws nothing need not walk every renderer.
const std::vector<Renderer*>& hearingRenderers(Scene& scene) {
    static uint64_t epoch = 0;
    static std::vector<Renderer*> list;
    if (epoch != scene.componentEpoch()) {
        list.clear();
        scene.ForEachObjectOfType<Renderer>(
            [](Renderer* r) {
                if (r->gameObject().hearsLeavingView()) list.push_back(r);
            },
            true);
        epoch = scene.componentEpoch();
    }
    return list;
}

// The objects that may give the world pass something: those with a renderer, and those with a UI
// element outside any canvas (world text), in creation order. The UI objects under canvases, most of a
// screen full of windows, have nothing for it; kept while the tree keeps its shape.
const std::vector<GameObject*>& worldObjects(Scene& scene) {
    static uint64_t epoch = 0;
    static std::vector<GameObject*> list;
    if (epoch != scene.treeEpoch()) {
        list.clear();
        for (auto& up : scene.objects()) {
            GameObject& o = *up;
            if (o.GetComponent<Renderer>() || (o.GetComponent<Graphic>() && !canvasOf(o))) list.push_back(&o);
        }
        epoch = scene.treeEpoch();
    }
    return list;
}

struct Candidate {
    Renderer* renderer;
    Graphic* graphic;
    Bounds bounds;
    int layer;
    size_t index;
};
std::vector<Candidate>& candidates() {
    static std::vector<Candidate> c;
    return c;
}

// By sorting order, then hierarchy order (the order the items were gathered in).
bool uiOrder(const RenderSystem::UiItem& a, const RenderSystem::UiItem& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
}

// Items come in hierarchy order, so by sorting order then hierarchy order is each sorting order's items
// in the order they came: the same order std::sort with uiOrder makes, without comparing them all
// (a canvas list holds a few sorting orders at most, and a window of rows a few hundred elements).
void sortUi(std::vector<RenderSystem::UiItem>& items) {
    if (std::is_sorted(items.begin(), items.end(), uiOrder)) return;
    static std::vector<int> orders;
    orders.clear();
    for (const auto& it : items)
        if (std::find(orders.begin(), orders.end(), it.order) == orders.end()) {
            if (orders.size() == 8) return std::sort(items.begin(), items.end(), uiOrder);
            orders.push_back(it.order);
        }
    insertionSort(orders.begin(), orders.end(), std::less<int>());
    static std::vector<RenderSystem::UiItem> sorted;
    sorted.clear();
    for (int order : orders)
        for (const auto& it : items)
            if (it.order == order) sorted.push_back(it);
    items.swap(sorted);
}

void sortWorld(std::vector<RenderSystem::WorldItem>& items) {
    std::sort(items.begin(), items.end(), // fully ordered: the creation index breaks every tie
              [](const RenderSystem::WorldItem& a, const RenderSystem::WorldItem& b) {
                  if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
                  if (a.order != b.order) return a.order < b.order;
                  if (a.z != b.z) return a.z > b.z; // farther from the camera first
                  return a.index < b.index;
              });
}
// Every canvas element, switched on or off, with its sorting order and innermost mask (into `masks`),
// in hierarchy order, one list a root canvas; kept while RenderSystem::uiListKey stands, so a frame
// reads what is on and where the masks are instead of walking every canvas again.
struct KeptCanvases {
    std::vector<uint64_t> key;
    std::vector<std::vector<RenderSystem::UiItem>> roots; // in Canvas::rootCanvases() order
    std::vector<RenderSystem::MaskNode> masks;
    // This frame: each kept mask's place in the frame's masks (or the nearest one above it that is
    // there, -1: none) and its clip.
    std::vector<int> nearest;
    std::vector<RenderSystem::MaskClip> clips;
};

KeptCanvases& keptCanvases(Scene& scene) {
    static KeptCanvases kept;
    static std::vector<uint64_t> now;
    RenderSystem::uiListKey(scene, now);
    if (now != kept.key) {
        const std::vector<Canvas*>& roots = Canvas::rootCanvases();
        kept.roots.resize(roots.size());
        kept.masks.clear();
        for (size_t i = 0; i < roots.size(); ++i) {
            kept.roots[i].clear();
            size_t seq = 0;
            traverse(roots[i]->gameObject(), roots[i]->sortingOrder, {}, false, -1, kept.roots[i], kept.masks,
                     seq, true, true);
        }
        kept.key.swap(now);
    }
    return kept;
}

// The frame's masks: those switched on, on objects switched on, each with the nearest such mask around
// it, and their clips, as a walk over the canvases would find them.
void liveMasks(KeptCanvases& kept, std::vector<RenderSystem::MaskNode>& out) {
    kept.nearest.resize(kept.masks.size());
    kept.clips.resize(kept.masks.size());
    for (size_t i = 0; i < kept.masks.size(); ++i) {
        const RenderSystem::MaskNode& m = kept.masks[i];
        const int up = m.parent >= 0 ? kept.nearest[m.parent] : -1;
        const RenderSystem::MaskClip outer =
            m.parent >= 0 ? kept.clips[m.parent] : RenderSystem::MaskClip{{}, false};
        if (!m.mask->enabled() || !m.mask->gameObject().activeInHierarchy()) {
            kept.nearest[i] = up;
            kept.clips[i] = outer;
            continue;
        }
        const Rect r = m.mask->screenRect();
        kept.clips[i] = {outer.clipped ? intersect(outer.rect, r) : r, true};
        out.push_back({m.mask, up});
        kept.nearest[i] = static_cast<int>(out.size()) - 1;
    }
}

// One root canvas's elements that are on, in hierarchy order, as traverse() would list them.
void liveItems(const KeptCanvases& kept, const std::vector<RenderSystem::UiItem>& all,
               std::vector<RenderSystem::UiItem>& out, size_t& seq) {
    for (const RenderSystem::UiItem& it : all) {
        Graphic* g = it.graphic;
        if (!g->alive() || !g->enabled() || !g->gameObject().activeInHierarchy()) continue;
        if (it.mask < 0) {
            out.push_back({g, {}, false, it.order, seq++, -1});
            continue;
        }
        const RenderSystem::MaskClip& c = kept.clips[it.mask];
        out.push_back({g, c.rect, c.clipped, it.order, seq++, kept.nearest[it.mask]});
    }
}
} // namespace

void RenderSystem::setVisibilityOnly(bool on) {
    visibilityOnly_ = on;
    // What sleeps unseen sleeps by this rule, and wakes, caught up, once drawing resumes.
    Scene::setSleepRule(&RenderSystem::visibilityOnly);
    TweenManager::setPlacementsUnseen(on); // moves nobody reads are placed when read
}

void RenderSystem::ensureInstalled() {
    Engine* e = Engine::current();
    if (!e || !installedToken().expired()) return;
    auto token = std::make_shared<int>(0);
    installedToken() = token;
    e->onBeforeRender([token, e] { prepare(e->scene()); });
}

const RenderSystem::Frame& RenderSystem::frame() {
    return current();
}

int RenderSystem::preparedFrames() {
    return preparedCount();
}

void RenderSystem::collect(Scene& scene, Frame& out, bool uiOnly) {
    collectLists(scene, out, uiOnly, false, false);
}

void RenderSystem::collectByWalking(Scene& scene, Frame& out) {
    collectLists(scene, out, false, false, true);
}

void RenderSystem::collectAllUi(Scene& scene, Frame& out) {
    collectLists(scene, out, true, true, false);
}

void RenderSystem::collectLists(Scene& scene, Frame& out, bool uiOnly, bool everything, bool walk) {
    const std::vector<Camera*>& cams = Camera::allCameras();
    out.cameras.resize(cams.size());
    for (size_t i = 0; i < cams.size(); ++i) {
        out.cameras[i].camera = cams[i];
        out.cameras[i].items.clear();
    }
    out.overlay.clear();
    out.masks.clear();
    size_t lists = 0;

    // World renderers and UI elements that live outside any canvas.
    auto& cand = candidates();
    cand.clear();
    size_t index = 0;
    static const std::vector<GameObject*> none;
    for (GameObject* op : uiOnly ? none : worldObjects(scene)) {
        GameObject& o = *op;
        if (!o.activeInHierarchy() || o.isPendingDestroy()) continue;
        o.ForEachComponent<Renderer>([&](Renderer* r) {
            if (r->alive() && r->enabled()) cand.push_back({r, nullptr, r->bounds(), o.layer, index++});
        });
        bool inCanvas = false, checked = false;
        o.ForEachComponent<Graphic>([&](Graphic* g) {
            if (!g->alive() || !g->enabled()) return;
            if (!checked) inCanvas = canvasOf(o) != nullptr, checked = true;
            if (!inCanvas) cand.push_back({nullptr, g, graphicBounds(*g), o.layer, index++});
        });
    }
    for (auto& pass : out.cameras) {
        Rect view = pass.camera->worldRect();
        for (auto& c : cand) {
            if (!pass.camera->sees(c.layer) || !overlaps(c.bounds, view)) continue;
            WorldItem w;
            w.renderer = c.renderer;
            w.graphic = c.graphic;
            w.layerRank = c.renderer ? c.renderer->sortingLayerRank() : 0;
            w.order = c.renderer ? c.renderer->sortingOrder : 0;
            w.z = c.bounds.center.z;
            w.index = c.index;
            pass.items.push_back(w);
        }
    }

    // Canvases. Nothing moves while their lists are made: the masks' rectangles share their placements.
    Transform::StillScope still;
    KeptCanvases* kept = nullptr;
    if (!everything && !walk) {
        kept = &keptCanvases(scene);
        liveMasks(*kept, out.masks);
    }
    size_t seq = 0, rootNo = 0;
    for (Canvas* root : Canvas::rootCanvases()) {
        // (The key holds the root canvases, so the kept lists are theirs, one for one.)
        const std::vector<UiItem>* keptItems =
            kept && rootNo < kept->roots.size() ? &kept->roots[rootNo++] : nullptr;
        Camera* cam = root->eventCamera();
        bool overlay = root->renderMode == CanvasRenderMode::ScreenSpaceOverlay ||
                       (root->renderMode == CanvasRenderMode::ScreenSpaceCamera && !cam);
        if (overlay) {
            if (keptItems)
                liveItems(*kept, *keptItems, out.overlay, seq);
            else
                traverse(root->gameObject(), root->sortingOrder, {}, false, -1, out.overlay, out.masks, seq,
                         true, everything);
            continue;
        }
        if (out.canvasLists.size() <= lists) out.canvasLists.emplace_back();
        UiList& list = out.canvasLists[lists];
        list.canvas = root;
        list.items.clear();
        size_t localSeq = 0;
        if (keptItems)
            liveItems(*kept, *keptItems, list.items, localSeq);
        else
            traverse(root->gameObject(), root->sortingOrder, {}, false, -1, list.items, out.masks, localSeq,
                     true, everything);
        sortUi(list.items);
        for (auto& pass : out.cameras) {
            bool mine = root->renderMode == CanvasRenderMode::ScreenSpaceCamera
                            ? pass.camera == cam
                            : pass.camera->sees(root->gameObject().layer);
            if (!mine) continue;
            WorldItem w;
            w.canvasList = static_cast<int>(lists);
            w.layerRank = SortingLayer::rank(root->sortingLayerName);
            w.order = root->sortingOrder;
            w.z = root->transform().position().z;
            w.index = index++;
            pass.items.push_back(w);
        }
        ++lists;
    }
    out.canvasLists.resize(lists);
    sortUi(out.overlay);
    for (auto& pass : out.cameras)
        sortWorld(pass.items);
}

void RenderSystem::uiListKey(const Scene& scene, std::vector<uint64_t>& key) {
    key.clear();
    key.push_back(reinterpret_cast<uintptr_t>(&scene));
    key.push_back(scene.treeEpoch());
    for (Camera* cam : Camera::allCameras()) {
        key.push_back(reinterpret_cast<uintptr_t>(cam));
        key.push_back(static_cast<uint32_t>(cam->cullingMask));
    }
    scene.ForEachObjectOfType<Canvas>(
        [&](Canvas* c) {
            key.push_back(reinterpret_cast<uintptr_t>(c));
            key.push_back(c->enabled() | (c->overrideSorting << 1));
            key.push_back(static_cast<uint32_t>(c->sortingOrder));
        },
        true);
    for (Canvas* root : Canvas::rootCanvases()) {
        key.push_back(reinterpret_cast<uintptr_t>(root));
        key.push_back(static_cast<uint64_t>(root->renderMode));
        key.push_back(reinterpret_cast<uintptr_t>(root->eventCamera()));
        key.push_back(static_cast<uint32_t>(SortingLayer::rank(root->sortingLayerName)));
        key.push_back(static_cast<uint32_t>(root->gameObject().layer));
        key.push_back(std::bit_cast<uint32_t>(root->transform().position().z));
    }
}

void RenderSystem::maskClips(const Frame& frame, std::vector<MaskClip>& out) {
    out.resize(frame.masks.size());
    for (size_t i = 0; i < frame.masks.size(); ++i) {
        const MaskNode& m = frame.masks[i];
        MaskClip outer = m.parent >= 0 ? out[m.parent] : MaskClip{{}, false};
        // A mask on an object switched off has nothing switched on below it to clip.
        if (!m.mask->enabled() || !m.mask->gameObject().activeInHierarchy()) {
            out[i] = {outer.rect, outer.clipped};
            continue;
        }
        Rect r = m.mask->screenRect();
        out[i] = {outer.clipped ? intersect(outer.rect, r) : r, true, r, true};
    }
}

void RenderSystem::prepare(Scene& scene) {
    try {
        for (Canvas* c : Canvas::rootCanvases())
            c->refresh();
        const int frameNo = ++preparedCount();
        auto& cand = candidates();
        static std::vector<std::pair<Camera*, Rect>> views;
        views.clear();
        if (visibilityOnly_) {
            // Nothing is drawn: only objects that listen for leaving the view need their bounds.
            cand.clear();
            for (Renderer* r : hearingRenderers(scene)) {
                GameObject& o = r->gameObject();
                if (!o.isPendingDestroy() && o.activeInHierarchy() && r->alive() && r->enabled())
                    cand.push_back({r, nullptr, r->bounds(), o.layer, 0});
            }
            if (cand.empty()) return;
            for (Camera* cam : Camera::allCameras())
                views.emplace_back(cam, cam->worldRect());
        } else {
            Frame& f = current();
            collect(scene, f);
            for (auto& pass : f.cameras)
                views.emplace_back(pass.camera, pass.camera->worldRect());
        }

        // Visibility: seen by at least one camera this frame.
        std::vector<GameObject*> leaving;
        for (auto& c : cand) {
            Renderer* r = c.renderer;
            if (!r) continue;
            bool seen = false;
            for (auto& [cam, view] : views) {
                if (cam->sees(c.layer) && overlaps(c.bounds, view)) {
                    seen = true;
                    break;
                }
            }
            bool wasSeen = r->visible_ && r->candidateFrame_ == frameNo - 1;
            r->visible_ = seen;
            r->candidateFrame_ = frameNo;
            if (wasSeen && !seen) leaving.push_back(&r->gameObject());
        }
        for (GameObject* o : leaving)
            if (o->alive()) scene.sendBecameInvisible(*o);
    } catch (const std::exception& e) {
        Log::error(std::string("drawing lists could not be built: ") + e.what());
    }
}
