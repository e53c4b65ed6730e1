#include "platform/ui/EventSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/Graphic.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/RectTransformUtility.h"
#include "platform/render/RenderSystem.h"
#include <bit>

namespace {
EventSystem*& currentSystem() {
    static EventSystem* s = nullptr;
    return s;
}

// Whether an element of the kept hit list is under `p`: Graphic::hitTest's answer, with its canvas's
// camera and the masks above it taken from the list. `clips`: the masks' clip rectangles as they stand now
// (the list may be older than this frame's moves). `ownMasks`: the masks above the element are all in the
// list (none stands above a root canvas), so their rectangles, worked out once per raycast, serve every
// element.
// `world`: the point as the element's canvas camera sees it.
[[gnu::always_inline]] inline bool hits(const RenderSystem::UiItem& it, const RenderSystem::Frame& frame,
                                        const std::vector<RenderSystem::MaskClip>& clips, Vector2 world,
                                        bool ownMasks, Vector2 p) {
    Graphic* g = it.graphic;
    if (!g->alive() || !g->raycastTarget || !g->isActiveAndEnabled()) return false;
    if (it.mask >= 0 && clips[it.mask].clipped && !clips[it.mask].rect.contains(p)) return false;
    const GameObject& o = g->gameObject();
    if (o.layer == LayerMask::kIgnoreRaycast) return false;
    // Most elements miss: the walk up to the canvas groups comes last.
    if (!ownMasks) return g->hitTest(p) && CanvasGroup::blocksRaycastsOf(o);
    if (!g->rectContainsWorldPoint(world)) return false;
    for (int m = it.mask; m >= 0; m = frame.masks[m].parent) // the masks above, as hitTest walks them
        if (clips[m].on && !clips[m].own.contains(p) && &frame.masks[m].mask->gameObject() != &o)
            return false;
    return CanvasGroup::blocksRaycastsOf(o);
}

// The nearest component up the hierarchy that takes events of type H (the objects know theirs by type,
// so only the few that are one are cast back).
template <class H> Component* handlerFor(GameObject* o) {
    for (; o; o = o->parent()) {
        Component* found = nullptr;
        o->ForEachComponent<H>([&](H* h) {
            auto* c = found ? nullptr : dynamic_cast<Component*>(h);
            if (c && c->alive() && c->isActiveAndEnabled()) found = c;
        });
        if (found) return found;
    }
    return nullptr;
}

template <class H> H* as(const Ref<Component>& r) {
    Component* c = r.get();
    return c ? dynamic_cast<H*>(c) : nullptr;
}
} // namespace

EventSystem* EventSystem::current() {
    return currentSystem();
}

void EventSystem::Awake() {
    currentSystem() = this;
}

void EventSystem::OnDestroy() {
    if (currentSystem() == this) currentSystem() = nullptr;
}

namespace {
struct UiHitList {
    RenderSystem::Frame frame;
    bool masksAboveCanvases = false; // some root canvas has a RectMask2D above it, outside the lists
};

// The canvases' elements in drawing order, those switched off too. Building it walks and sorts every
// canvas, and each pointer and wheel event asks for it, so it is kept while its key stands; what is
// switched on, positions, sizes and clips are read at each raycast.
const UiHitList& uiHitList(Scene& scene) {
    static UiHitList list;
    static std::vector<uint64_t> key, now;
    RenderSystem::uiListKey(scene, now);
    if (now != key) {
        RenderSystem::collectAllUi(scene, list.frame); // the world's renderers take no touches
        list.masksAboveCanvases = false;
        for (Canvas* root : Canvas::rootCanvases())
            for (const GameObject* o = root->gameObject().parent(); o; o = o->parent())
                if (o->GetComponent<RectMask2D>()) list.masksAboveCanvases = true;
        key.swap(now);
    }
    return list;
}

// Calls f with each UI object under `p`, top first, until f returns true.
template <class F> void eachUiHit(Vector2 p, F&& f) {
    Scene* scene = Scene::current();
    if (!scene) return;
    // Nothing moves during a raycast: the elements' rows, lists and windows are placed once for all of
    // them.
    Transform::StillScope still;
    const UiHitList& list = uiHitList(*scene);
    const RenderSystem::Frame& frame = list.frame;
    const bool ownMasks = !list.masksAboveCanvases;
    static std::vector<RenderSystem::MaskClip> clips;
    RenderSystem::maskClips(frame, clips);
    // Overlay canvases, and camera canvases without their camera, draw in screen pixels.
    for (auto it = frame.overlay.rbegin(); it != frame.overlay.rend(); ++it)
        if (hits(*it, frame, clips, p, ownMasks, p) && f(&it->graphic->gameObject())) return;
    for (auto pass = frame.cameras.rbegin(); pass != frame.cameras.rend(); ++pass) {
        if (!pass->camera->pixelRect().contains(p)) continue;
        for (auto w = pass->items.rbegin(); w != pass->items.rend(); ++w) {
            if (w->canvasList < 0) continue;
            const RenderSystem::UiList& canvas = frame.canvasLists[w->canvasList];
            const Vector2 world = RectTransformUtility::ScreenToWorldPoint(canvas.canvas->eventCamera(), p);
            for (auto it = canvas.items.rbegin(); it != canvas.items.rend(); ++it)
                if (hits(*it, frame, clips, world, ownMasks, p) && f(&it->graphic->gameObject())) return;
        }
    }
}
} // namespace

std::vector<GameObject*> EventSystem::RaycastAllUI(Vector2 p) {
    std::vector<GameObject*> out;
    eachUiHit(p, [&](GameObject* o) {
        out.push_back(o);
        return false;
    });
    return out;
}

// The top object only: no list is made (every pointer event and every tap on the field asks this).
GameObject* EventSystem::RaycastUI(Vector2 p) {
    GameObject* top = nullptr;
    eachUiHit(p, [&](GameObject* o) {
        top = o;
        return true;
    });
    return top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) {
        for (auto& t : Input::touches())
            if (t.fingerId == 0 && Input::fromMouse()) return RaycastUI(t.position) != nullptr;
        return RaycastUI(Input::mousePosition()) != nullptr;
    }
    for (auto& t : Input::touches())
        if (t.fingerId == pointerId) return RaycastUI(t.position) != nullptr;
    for (auto& p : pointers_)
        if (p.data.pointerId == pointerId && p.active) return RaycastUI(p.data.position) != nullptr;
    return false;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    for (auto& p : pointers_)
        if (p.data.pointerId == pointerId && p.active) {
            Component* c = p.down ? p.down.get() : p.click.get();
            return c ? &c->gameObject() : nullptr;
        }
    return nullptr;
}

EventSystem::Pointer* EventSystem::pointer(int id) {
    for (auto& p : pointers_)
        if (p.data.pointerId == id) return &p;
    pointers_.push_back({});
    pointers_.back().data.pointerId = id;
    return &pointers_.back();
}

void EventSystem::Update() {
    // A copy, in case a handler touches the input; the buffer is kept from frame to frame.
    frameTouches_.assign(Input::touches().begin(), Input::touches().end());
    for (const Touch& t : frameTouches_) {
        Pointer* p = pointer(t.fingerId);
        switch (t.phase) {
        case TouchPhase::Began:
            press(*p, t.position);
            break;
        case TouchPhase::Moved:
            if (p->active) move(*p, t.position);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (p->active) {
                move(*p, t.position);
                release(*p, t.position);
            }
            break;
        }
    }
    if (float w = Input::wheelDelta(); w != 0) {
        Vector2 at = Input::mousePosition();
        if (Component* c = handlerFor<ScrollHandler>(RaycastUI(at))) {
            PointerEventData e;
            e.pointerId = -1;
            e.position = at;
            e.scrollDelta = w;
            dynamic_cast<ScrollHandler*>(c)->OnScroll(e);
        }
    }
}

void EventSystem::press(Pointer& p, Vector2 pos) {
    PointerEventData& e = p.data;
    int id = e.pointerId;
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = pos;
    e.eligibleForClick = true;
    p.active = true;
    GameObject* hit = RaycastUI(pos);
    p.down = handlerFor<PointerDownHandler>(hit);
    p.click = handlerFor<PointerClickHandler>(hit);
    p.drag = handlerFor<DragHandler>(hit);
    Component* pressed = p.down ? p.down.get() : p.click.get();
    e.pointerPress = pressed ? &pressed->gameObject() : nullptr;
    e.pointerDrag = p.drag ? &p.drag->gameObject() : nullptr;
    if (auto* h = as<PointerDownHandler>(p.down)) h->OnPointerDown(e);
    if (auto* h = as<DragHandler>(p.drag)) h->OnInitializePotentialDrag(e);
}

void EventSystem::move(Pointer& p, Vector2 pos) {
    PointerEventData& e = p.data;
    e.delta = pos - e.position;
    e.position = pos;
    DragHandler* drag = as<DragHandler>(p.drag);
    if (!drag) return;
    if (!e.dragging && (pos - e.pressPosition).magnitude() >= dragThreshold) {
        // Dragging something other than what was pressed releases the press: a drag is never a tap.
        Component* pressed = p.down ? p.down.get() : nullptr;
        if (pressed && &pressed->gameObject() != &p.drag->gameObject()) {
            if (auto* up = dynamic_cast<PointerUpHandler*>(pressed)) up->OnPointerUp(e);
            p.down.reset();
        }
        if (!p.down || &p.down->gameObject() != &p.drag->gameObject()) p.click.reset();
        e.eligibleForClick = false;
        e.dragging = true;
        drag->OnBeginDrag(e);
    }
    if (e.dragging && e.delta != Vector2{})
        if (auto* d = as<DragHandler>(p.drag)) d->OnDrag(e);
}

void EventSystem::release(Pointer& p, Vector2 pos) {
    PointerEventData& e = p.data;
    e.position = pos;
    if (auto* h = as<PointerUpHandler>(p.down)) h->OnPointerUp(e);
    // A click lands only on what was pressed, when the finger comes up over it.
    if (e.eligibleForClick && p.click) {
        Component* underUp = handlerFor<PointerClickHandler>(RaycastUI(pos));
        if (underUp == p.click.get())
            if (auto* h = as<PointerClickHandler>(p.click)) h->OnPointerClick(e);
    }
    if (e.dragging)
        if (auto* d = as<DragHandler>(p.drag)) d->OnEndDrag(e);
    p.active = false;
    e.dragging = false;
    p.down.reset();
    p.click.reset();
    p.drag.reset();
}
