#include "platform/ui/EventSystem.h"
#include "platform/core/Input.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/RectMask2D.h"
#include "platform/ui/Button.h"
#include "tests/platform/UiFixture.h"
#include <functional>
#include <gtest/gtest.h>

namespace {
// What the battle field does: a new touch that is not over the UI is an attack.
struct Field : Component {
    int attacks = 0;
    void Update() override {
        for (auto& t : Input::touches())
            if (t.phase == TouchPhase::Began && !EventSystem::current()->IsPointerOverGameObject(t.fingerId))
                ++attacks;
    }
};
} // namespace

TEST(EventSystem, AFingerThatGoesDownOnTheUiDoesNotReachTheBattleField) {
    UiFixture ui;
    auto& field = ui.h.scene().CreateObject("field").AddComponent<Field>();
    ui.box("menu", {0, -800}, {1080, 300}).AddComponent<Button>();
    ui.tap({0, -800});
    EXPECT_EQ(field.attacks, 0);
    ui.tap({0, 200});
    EXPECT_EQ(field.attacks, 1);
    // Two fingers at once, one on the menu: only the other one attacks.
    ui.h.backend().fingerDown(3, ui.screen({0, -800}));
    ui.h.backend().fingerDown(4, ui.screen({0, 300}));
    ui.h.frames(1);
    EXPECT_EQ(field.attacks, 2);
}

TEST(EventSystem, TheTopmostElementTakesTheTouch) {
    UiFixture ui;
    auto& back = ui.box("back", {0, 0}, {400, 400});
    auto& front = ui.box("front", {0, 0}, {200, 200});
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), &front);
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({150, 0})), &back);
    front.SetAsFirstSibling(); // now drawn first, under the back panel
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), &back);

    // A nested canvas drawn at a higher order is on top whatever its place in the hierarchy.
    auto& popup = ui.box("popup", {0, 0}, {100, 100}, &front);
    auto& pc = popup.AddComponent<Canvas>();
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), &back);
    pc.overrideSorting = true;
    pc.sortingOrder = 10;
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), &popup);
}

TEST(EventSystem, ElementsThatLetTouchesThroughAreSkipped) {
    UiFixture ui;
    auto& back = ui.box("back", {0, 0}, {400, 400});
    auto& label = ui.box("label", {0, 0}, {400, 400});
    label.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), &back);
    label.GetComponent<Image>()->raycastTarget = true;
    label.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), &back);
    back.SetActive(false);
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), nullptr);
}

TEST(EventSystem, AMaskClipsTheTouchesOfWhatIsBelowIt) {
    UiFixture ui;
    auto& view = ui.box("view", {0, 0}, {200, 200});
    view.GetComponent<Image>()->raycastTarget = false;
    view.AddComponent<RectMask2D>();
    auto& row = ui.box("row", {0, 150}, {200, 200}, &view);
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 60})), &row);
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 160})), nullptr); // inside the row, outside the view
}

TEST(EventSystem, ACanvasScaledFromItsReferenceResolutionHitsWhereItDraws) {
    // A 540 × 960 screen shows the 1080 × 1920 layout at half size.
    UiFixture ui(540, 960);
    auto& b = ui.box("b", {200, 400}, {100, 100});
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(EventSystem::RaycastUI({270 + 100, 480 + 200}), &b);
    EXPECT_EQ(EventSystem::RaycastUI({270 + 200, 480 + 400}), nullptr);
}

// The hit list is kept from one raycast to the next: every change after a first raycast must show in the
// next one, whether it is a switch, a move, a new order or a new shape of the tree.
TEST(EventSystem, ChangesAfterARaycastShowInTheNext) {
    UiFixture ui;
    auto& back = ui.box("back", {0, 0}, {400, 400});
    auto& front = ui.box("front", {0, 0}, {200, 200});
    auto& view = ui.box("view", {300, 0}, {200, 200});
    view.GetComponent<Image>()->raycastTarget = false;
    auto& mask = view.AddComponent<RectMask2D>();
    auto& row = ui.box("row", {0, 150}, {200, 200}, &view);
    auto at = [&](Vector2 p) { return EventSystem::RaycastUI(ui.screen(p)); };
    const struct {
        const char* change;
        std::function<void()> apply;
        Vector2 point;
        GameObject* hit;
    } steps[] = {
        {"first", [] {}, {0, 0}, &front},
        {"hidden", [&] { front.SetActive(false); }, {0, 0}, &back},
        {"shown", [&] { front.SetActive(true); }, {0, 0}, &front},
        {"image off", [&] { front.GetComponent<Image>()->setEnabled(false); }, {0, 0}, &back},
        {"image on", [&] { front.GetComponent<Image>()->setEnabled(true); }, {0, 0}, &front},
        {"moved",
         [&] {
             front.transform().rect().anchoredPosition = {150, 0};
         },
         {-50, 0},
         &back},
        {"moved back",
         [&] {
             front.transform().rect().anchoredPosition = {0, 0};
         },
         {-50, 0},
         &front},
        {"re-anchored",
         [&] {
             auto& r = front.transform().rect();
             r.anchorMin = r.anchorMax = {1, 0.5f}; // its centre on the canvas's right edge
         },
         {530, 0},
         &front},
        {"anchored back",
         [&] {
             auto& r = front.transform().rect();
             r.anchorMin = r.anchorMax = {0.5f, 0.5f};
         },
         {0, 0},
         &front},
        {"drawn first", [&] { front.SetAsFirstSibling(); }, {0, 0}, &back},
        {"own order",
         [&] {
             auto& c = front.AddComponent<Canvas>();
             c.overrideSorting = true;
             c.sortingOrder = 5;
         },
         {0, 0},
         &front},
        {"order dropped", [&] { front.GetComponent<Canvas>()->sortingOrder = -5; }, {0, 0}, &back},
        {"clipped", [] {}, {300, 160}, nullptr},
        {"mask off", [&] { mask.setEnabled(false); }, {300, 160}, &row},
        {"mask on", [&] { mask.setEnabled(true); }, {300, 160}, nullptr},
        {"mask moved",
         [&] {
             view.transform().rect().anchoredPosition = {300, 100};
         },
         {300, 180}, // clipped before the move
         &row},
        {"parent scaled",
         [&] {
             view.transform().setLocalScale({0.5f, 0.5f, 1});
         },
         {300, 140},
         &row},
        {"scaled back",
         [&] {
             view.transform().setLocalScale({1, 1, 1});
         },
         {300, 140},
         nullptr},
        {"re-parented", [&] { row.SetParent(&back, false); }, {0, 150}, &row},
        {"destroyed", [&] { ui.h.scene().Destroy(&row); }, {0, 150}, &back},
    };
    for (auto& s : steps) {
        s.apply();
        EXPECT_EQ(at(s.point), s.hit) << s.change;
    }
    auto& made = ui.box("made", {0, 0}, {50, 50});
    EXPECT_EQ(at({0, 0}), &made);
}

// A mask above a canvas (outside every canvas) still clips what the canvas shows.
TEST(EventSystem, AMaskAboveACanvasClipsItsTouches) {
    UiFixture ui;
    auto& frame = ui.h.scene().CreateObject("frame", nullptr, true);
    frame.transform().setLocalPosition({540, 960, 0});
    frame.transform().rect().sizeDelta = {200, 200}; // the screen's middle, 200 pixels a side
    auto& mask = frame.AddComponent<RectMask2D>();
    auto& inner = ui.h.scene().CreateObject("inner canvas", &frame, true);
    inner.AddComponent<Canvas>().sortingOrder = 1;
    auto& panel = ui.box("panel", {0, 0}, {600, 600}, &inner);
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({0, 0})), &panel);
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({200, 0})), nullptr);
    mask.setEnabled(false);
    EXPECT_EQ(EventSystem::RaycastUI(ui.screen({200, 0})), &panel);
}
