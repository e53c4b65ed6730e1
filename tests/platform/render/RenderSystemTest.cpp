/*
 * Runs engine frames and reads the draw lists that RenderSystem leaves in frame(): items per
 * camera for the world, an overlay list for screen canvases, and lists per camera canvas. The
 * tests check the drawing order, what culling leaves out, when objects hear that they left the
 * view, and that canvas lists kept between frames agree with a full walk of the scene. The lists
 * describe the last frame run, so a change shows only after another frame. Sorting layers, layer
 * names and the visibility-only mode outlive a scene, so tests that change them restore them.
 */
#include "platform/render/RenderSystem.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "tests/platform/HeadlessEngine.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

namespace {
// A scene with one camera at z = -10, and a helper that adds sprites sharing the same square
// image. The tests place sprites near the origin to be seen and far off to be culled.
struct Fixture {
    HeadlessEngine h;
    Camera* cam;
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    Fixture() {
        sprite->rect = {0, 0, 100, 100}; // one world unit at 100 pixels a unit
        auto& o = h.scene().CreateObject("Main Camera");
        o.tag = "MainCamera";
        cam = &o.AddComponent<Camera>();
        o.transform().setPosition({0, 0, -10});
    }
    SpriteRenderer& sr(const char* name, Vector3 pos) {
        auto& o = h.scene().CreateObject(name);
        o.transform().setPosition(pos);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = sprite;
        return s;
    }
    // Names of the sprites in the first camera's list, in drawing order. Items without a sprite
    // renderer, such as UI graphics drawn with the world, are skipped. Run a frame first: at(0)
    // throws if no camera has been recorded.
    std::vector<std::string> drawn() {
        std::vector<std::string> out;
        for (auto& it : RenderSystem::frame().cameras.at(0).items)
            if (it.renderer) out.push_back(it.renderer->name());
        return out;
    }
};

// Counts the calls instead of setting a flag, so that a repeated notification fails the test too.
struct LeaveWatcher : Component {
    int left = 0;
    void OnBecameInvisible() override { ++left; }
};
// The game's own components declare the hook protected.
class HiddenLeaveWatcher : public Component {
public:
    int left = 0;

protected:
    void OnBecameInvisible() override { ++left; }
};
// Declares no hook of its own, so detection has to find the one inherited from its base.
struct DerivedWatcher : HiddenLeaveWatcher {};
// The control case: a component without the hook must not make its object a listener.
struct Bystander : Component {};
} // namespace

TEST(RenderSystem, WorldDrawsBySortingLayerThenOrderThenDistance) {
    SortingLayer::define({"Back", "Default", "Front"});
    Fixture f;
    f.sr("near", {0, 0, 1});
    f.sr("far", {0, 0, 5});
    f.sr("front", {0, 0, 9}).setSortingLayerName("Front");
    f.sr("back", {0, 0, -9}).setSortingLayerName("Back");
    f.sr("ordered", {0, 0, 9}).sortingOrder = 3;
    f.h.frames(1);
    // The layer outweighs everything: "back" is nearest to the camera yet drawn first. Within
    // Default, order 0 comes before order 3, and at equal order the farther sprite goes first, so
    // "far" at distance 15 precedes "near" at 11. "ordered" is farther than both but follows them
    // because of its order.
    EXPECT_EQ(f.drawn(), (std::vector<std::string>{"back", "far", "near", "ordered", "front"}));
    SortingLayer::reset();
}

TEST(RenderSystem, ACameraDrawsOnlyItsLayersAndWhatIsInView) {
    Fixture f;
    LayerMask::setLayerName(8, "PostEffect");
    f.sr("shard", {0, 0, 0}).gameObject().layer = LayerMask::NameToLayer("PostEffect");
    f.sr("monster", {1, 1, 0});
    f.sr("far away", {50, 0, 0});
    // The shard sits at the origin, in full view, so only this mask can leave it out. The far
    // sprite passes the mask and is dropped by its position.
    f.cam->cullingMask = ~LayerMask::GetMask({"PostEffect"});
    f.h.frames(1);
    EXPECT_EQ(f.drawn(), (std::vector<std::string>{"monster"}));
    LayerMask::setLayerName(8, "");
}

TEST(RenderSystem, AnObjectThatLeavesTheViewHearsItOnce) {
    Fixture f;
    auto& s = f.sr("ball", {0, 0, 0});
    auto& w = s.gameObject().AddComponent<LeaveWatcher>();
    // The sprite has to be seen before it can leave. These frames establish that, and the three
    // after the move show that staying outside brings no second call.
    f.h.frames(2);
    EXPECT_TRUE(s.isVisible());
    s.transform().setPosition({0, -20, 0});
    f.h.frames(3);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(w.left, 1);
}

TEST(RenderSystem, WithoutDrawingOnlyListenersAreTrackedAndHearItTheSameFrame) {
    RenderSystem::setVisibilityOnly(true);
    {
        // The inner block destroys the fixture and its scene before the mode is switched back, so
        // the scene lives entirely in visibility-only mode.
        Fixture f;
        auto& a = f.sr("public hook", {0, 0, 0});
        auto& pub = a.gameObject().AddComponent<LeaveWatcher>();
        auto& b = f.sr("protected hook", {0, 0, 0});
        auto& prot = b.gameObject().AddComponent<HiddenLeaveWatcher>();
        auto& c = f.sr("inherited hook", {0, 0, 0});
        auto& inh = c.gameObject().AddComponent<DerivedWatcher>();
        auto& d = f.sr("bystander", {0, 0, 0});
        d.gameObject().AddComponent<Bystander>();
        // Listening is a property of the object, found from its components' types. Public,
        // protected and inherited overrides all have to count.
        EXPECT_TRUE(a.gameObject().hearsLeavingView());
        EXPECT_TRUE(b.gameObject().hearsLeavingView());
        EXPECT_TRUE(c.gameObject().hearsLeavingView());
        EXPECT_FALSE(d.gameObject().hearsLeavingView());
        f.h.frames(2);
        EXPECT_TRUE(a.isVisible());
        for (auto* r : {&a, &b, &c})
            r->transform().setPosition({0, -20, 0});
        f.h.frames(1); // the very frame they leave, as when drawing
        EXPECT_EQ(pub.left, 1);
        EXPECT_EQ(prot.left, 1);
        EXPECT_EQ(inh.left, 1);
        EXPECT_FALSE(d.isVisible()); // not tracked without drawing

        auto& late = d.gameObject().AddComponent<LeaveWatcher>(); // a listener that comes later is heard
        // This frame has to come before the move: it records the object as visible now that it has
        // a listener, and without that there would be no leaving to report.
        f.h.frames(1);
        EXPECT_TRUE(d.isVisible());
        d.transform().setPosition({0, -20, 0});
        f.h.frames(1);
        EXPECT_EQ(late.left, 1);
    }
    RenderSystem::setVisibilityOnly(false);
}

// The canvases' lists are sorted by sorting order, then hierarchy; a UI element outside any canvas draws
// with the world, and one moved under a canvas leaves it; clips follow their masks from frame to frame.
TEST(RenderSystem, TheDrawListsFollowOrdersNewParentsAndMovedMasks) {
    UiFixture ui;
    auto& camObject = ui.h.scene().CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    camObject.AddComponent<Camera>();
    camObject.transform().setPosition({0, 0, -10});
    auto& a = ui.box("a", {0, 0}, {10, 10});
    auto& b = ui.box("b", {0, 0}, {10, 10});
    auto& bc = b.AddComponent<Canvas>();
    bc.overrideSorting = true;
    bc.sortingOrder = 5;
    // A child of b, so it belongs to b's canvas and moves with that canvas's order, not with the
    // root's.
    ui.box("d", {0, 0}, {10, 10}, &b);
    ui.box("c", {0, 0}, {10, 10});
    auto& e = ui.box("e", {0, 0}, {10, 10});
    auto& ec = e.AddComponent<Canvas>();
    ec.overrideSorting = true;
    ec.sortingOrder = -1;
    auto& view = ui.box("view", {300, 0}, {200, 200});
    view.AddComponent<RectMask2D>();
    ui.box("row", {0, 0}, {100, 100}, &view);
    auto& sign = ui.h.scene().CreateObject("sign", nullptr, true); // world text, outside any canvas
    sign.transform().rect().sizeDelta = {1, 1};
    sign.AddComponent<Image>();

    auto overlay = [] {
        std::string names;
        for (auto& it : RenderSystem::frame().overlay)
            names += it.graphic->gameObject().name + " ";
        return names;
    };
    auto inWorld = [&] {
        // Compares the object's address, not its name, and looks in the camera's items, where a UI
        // element outside any canvas is expected.
        for (auto& it : RenderSystem::frame().cameras.at(0).items)
            if (it.graphic && &it.graphic->gameObject() == &sign) return true;
        return false;
    };
    auto rowClip = [] {
        for (auto& it : RenderSystem::frame().overlay)
            if (it.graphic->gameObject().name == "row") return it.clip;
        return Rect{};
    };
    ui.h.frames(1);
    // The canvas with order -1 comes first, then the root's own elements in hierarchy order, then
    // b's canvas at 5 with its child d.
    EXPECT_EQ(overlay(), "e a c view row b d ");
    EXPECT_TRUE(inWorld());
    // The row's clip is its mask's rectangle in screen pixels. From the centre (540, 960), the
    // view's offset of 300 and half size of 100 give x = 540 + 300 - 100 = 740 and y = 960 - 100 =
    // 860.
    EXPECT_EQ(rowClip(), (Rect{740, 860, 200, 200}));
    a.SetAsLastSibling();
    bc.sortingOrder = -2;
    view.transform().rect().anchoredPosition = {-300, 100};
    sign.SetParent(ui.canvasObject, false);
    ui.h.frames(1);
    // b's canvas at -2 now precedes e's at -1. In the root, a has become the last sibling, and the
    // sign, parented after that, follows it.
    EXPECT_EQ(overlay(), "b d e c view row a sign ");
    EXPECT_FALSE(inWorld());
    // The same sum with the new offset: x = 540 - 300 - 100 = 140 and y = 960 + 100 - 100 = 960.
    EXPECT_EQ(rowClip(), (Rect{140, 960, 200, 200}));
}

// The canvas lists are kept from frame to frame and only read for what is on and where the masks are: at
// every step of switching, moving, re-parenting and re-ordering they must be exactly what a walk over
// every canvas makes.
TEST(RenderSystem, KeptCanvasListsAreWhatAWalkFinds) {
    UiFixture ui;
    auto& camObject = ui.h.scene().CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    auto& cam = camObject.AddComponent<Camera>();
    camObject.transform().setPosition({0, 0, -10});
    auto& camCanvasObject = ui.h.scene().CreateObject("camera canvas", nullptr, true);
    auto& camCanvas = camCanvasObject.AddComponent<Canvas>();
    camCanvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    camCanvas.worldCamera = Ref<Camera>(cam);
    auto& window = ui.box("window", {0, 0}, {600, 800}, &camCanvasObject);
    auto& outer = window.AddComponent<RectMask2D>();
    // This mask lies inside the window's mask, so the rows have two masks above them. Switching
    // either one off changes both the clips and the parent links that are compared below.
    auto& list = ui.box("list", {0, 100}, {500, 400}, &window);
    auto& inner = list.AddComponent<RectMask2D>();
    std::vector<GameObject*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(&ui.box("row", {0, 150.0f - 100 * i}, {480, 90}, &list));
    auto& label = ui.box("label", {0, 0}, {100, 40}, rows[1]);
    auto& popup = ui.box("popup", {0, 0}, {300, 300});
    auto& popupCanvas = popup.AddComponent<Canvas>();
    popupCanvas.overrideSorting = true;
    popupCanvas.sortingOrder = 3;
    auto& hud = ui.box("hud", {0, -800}, {1080, 200});

    // Order matters as well as content, since items are compared index by index. The size is
    // asserted first because the loop indexes both lists; a failed ASSERT leaves just this lambda,
    // and the remaining checks still run.
    auto sameItems = [](const std::vector<RenderSystem::UiItem>& a,
                        const std::vector<RenderSystem::UiItem>& b, const std::string& what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].graphic, b[i].graphic) << what << " #" << i;
            EXPECT_EQ(a[i].clip, b[i].clip) << what << " #" << i;
            EXPECT_EQ(a[i].clipped, b[i].clipped) << what << " #" << i;
            EXPECT_EQ(a[i].order, b[i].order) << what << " #" << i;
            EXPECT_EQ(a[i].seq, b[i].seq) << what << " #" << i;
            EXPECT_EQ(a[i].mask, b[i].mask) << what << " #" << i;
        }
    };
    auto check = [&](const std::string& what) {
        ui.h.frames(1);
        RenderSystem::Frame walked;
        // The walk runs after the frame and on the same unchanged scene, so any difference comes
        // from the kept lists having missed a change.
        RenderSystem::collectByWalking(ui.h.scene(), walked);
        const RenderSystem::Frame& kept = RenderSystem::frame();
        sameItems(kept.overlay, walked.overlay, what + ", overlay");
        ASSERT_EQ(kept.canvasLists.size(), walked.canvasLists.size()) << what;
        for (size_t i = 0; i < kept.canvasLists.size(); ++i) {
            EXPECT_EQ(kept.canvasLists[i].canvas, walked.canvasLists[i].canvas) << what;
            sameItems(kept.canvasLists[i].items, walked.canvasLists[i].items, what + ", camera canvas");
        }
        ASSERT_EQ(kept.masks.size(), walked.masks.size()) << what;
        for (size_t i = 0; i < kept.masks.size(); ++i) {
            EXPECT_EQ(kept.masks[i].mask, walked.masks[i].mask) << what;
            EXPECT_EQ(kept.masks[i].parent, walked.masks[i].parent) << what;
        }
    };
    // The steps build on one another, and each is checked before the next is applied. A hidden row
    // or a disabled image stays so for later steps, so moving or inserting a step changes what the
    // following ones test.
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"first", [] {}},
        {"scrolled",
         [&] {
             // Moves the rows and the inner mask without changing the hierarchy, so kept lists
             // must read the mask's new position even though their members are the same.
             list.transform().setAnchoredPosition({0, 160});
         }},
        {"row hidden", [&] { rows[2]->SetActive(false); }},
        {"image off", [&] { rows[0]->GetComponent<Image>()->setEnabled(false); }},
        {"inner mask off", [&] { inner.setEnabled(false); }},
        {"outer mask off", [&] { outer.setEnabled(false); }},
        {"both on",
         [&] {
             inner.setEnabled(true);
             outer.setEnabled(true);
         }},
        {"window hidden", [&] { window.SetActive(false); }},
        {"window shown", [&] { window.SetActive(true); }},
        {"label moved out", [&] { label.SetParent(&popup, false); }},
        {"popup order", [&] { popupCanvas.sortingOrder = -4; }},
        {"popup own order off", [&] { popupCanvas.overrideSorting = false; }},
        {"hud first", [&] { hud.SetAsFirstSibling(); }},
        {"row made",
         [&] {
             // At 90 high and centred on -250 it spans -295 to -205, below the list's lower edge
             // at -200, so the new row starts wholly outside the inner mask.
             ui.box("late row", {0, -250}, {480, 90}, &list);
         }},
        {"row destroyed", [&] { ui.h.scene().Destroy(rows[3]); }},
        {"camera canvas off", [&] { camCanvas.setEnabled(false); }},
        {"camera canvas on", [&] { camCanvas.setEnabled(true); }},
    };
    for (auto& s : steps) {
        s.apply();
        check(s.change);
    }
}
