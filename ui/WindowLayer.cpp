#include "ui/WindowLayer.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Image.h"
#include "ui/StackedWindow.h"
#include <algorithm>

namespace {
// Canvas units the sheet reaches past the screen's edges, so a shaking camera shows no gap.
constexpr float kSheetMargin = 200;

void copySettings(const Canvas& from, Canvas& to) {
    to.renderMode = from.renderMode;
    to.worldCamera = from.worldCamera;
    to.planeDistance = from.planeDistance;
    to.scaleMode = from.scaleMode;
    to.referenceResolution = from.referenceResolution;
    to.matchWidthOrHeight = from.matchWidthOrHeight;
    to.constantScaleFactor = from.constantScaleFactor;
}
} // namespace

GameObject& WindowLayer::of(GameObject& canvasObject) {
    Canvas* c = canvasOf(canvasObject);
    Canvas* root = c ? c->rootCanvas() : nullptr;
    if (root)
        if (auto* own = root->GetComponent<WindowLayer>()) return own->gameObject(); // already a layer
    // The layer found last: building the screen asks once per window, and the search below scans the
    // whole scene each time a component was added since.
    static Ref<WindowLayer> last;
    if (WindowLayer* l = last.get();
        root && l && l->base.get() == root && !l->gameObject().isPendingDestroy())
        return l->gameObject();
    Scene& scene = canvasObject.scene();
    for (WindowLayer* l : scene.FindObjectsOfType<WindowLayer>(true))
        if (l->base.get() == root) {
            last = Ref<WindowLayer>(*l);
            return l->gameObject();
        }

    GameObject& o =
        scene.CreateObject((root ? root->name() : std::string("Screen")) + " Windows", nullptr, true);
    o.layer = 5;
    Canvas& wc = o.AddComponent<Canvas>();
    if (root) copySettings(*root, wc);
    // Overlay canvases sort by order alone: above the canvas the windows belong with.
    wc.sortingOrder = (root ? root->sortingOrder : 0) + kSortingOrder;
    wc.sortingLayerName = "Front";
    wc.refresh();
    auto& layer = o.AddComponent<WindowLayer>();
    if (root) layer.base = Ref<Canvas>(*root);
    last = Ref<WindowLayer>(layer);
    return o;
}

StackedWindow& WindowLayer::raise(GameObject& window, bool modal) {
    if (auto* w = window.GetComponent<StackedWindow>()) return *w;
    GameObject& layerObj = of(window.parent() ? *window.parent() : window);
    const bool wasActive = window.activeSelf();
    window.SetActive(false); // shown again below, once it knows its layer
    if (window.parent() != &layerObj) window.SetParent(&layerObj, false);

    Canvas& own =
        window.GetComponent<Canvas>() ? *window.GetComponent<Canvas>() : window.AddComponent<Canvas>();
    own.overrideSorting = true;
    auto& sw = window.AddComponent<StackedWindow>();
    sw.modal = modal;
    sw.layer = Ref<WindowLayer>(*layerObj.GetComponent<WindowLayer>());
    sw.canvas = Ref<Canvas>(own);
    if (modal) {
        // A sibling rather than a child: it covers the whole canvas whatever the window's own size and
        // scale (an opening window grows from nothing), and follows the screen when it changes.
        GameObject& sheet =
            window.scene().CreateObject(window.name + " " + StackedWindow::kSheetName, &layerObj, true);
        sheet.layer = 5;
        auto& r = sheet.transform().rect();
        r.setStretch();
        r.sizeDelta = {2 * kSheetMargin, 2 * kSheetMargin};
        auto& sc = sheet.AddComponent<Canvas>();
        sc.overrideSorting = true;
        auto& dim = sheet.AddComponent<Image>();
        dim.setColor({0.02f, 0.02f, 0.08f, 0.35f});
        dim.raycastTarget = true; // the touches around the window stop here
        sheet.SetActive(false);
        sw.sheet = Ref<GameObject>(sheet);
        sw.sheet_canvas = Ref<Canvas>(sc);
    }
    window.SetActive(wasActive);
    return sw;
}

int WindowLayer::show(StackedWindow& w) {
    hide(w);
    // Two orders a window: its sheet just below it. Renumbered from the bottom whenever nothing is
    // shown, so the orders stay small through a long session.
    const int order = shown_.empty() ? 2 : shown_.back()->sortingOrder() + 2;
    shown_.emplace_back(w);
    return order;
}

void WindowLayer::hide(StackedWindow& w) {
    std::erase_if(shown_, [&](const Ref<StackedWindow>& s) { return !s || s.raw() == &w; });
}
