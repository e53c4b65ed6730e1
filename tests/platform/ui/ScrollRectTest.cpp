/*
 * Drags, flings and wheels a long list inside a smaller view and checks how far the content moves
 * and when it comes to rest. The fixture's y() is the scroll offset: 0 with the list at its top,
 * growing as the content moves up, and 2000 - 600 = 1400 at its end. Tests that need exact offsets
 * switch inertia off or use the wheel; the others let frames run until the movement has died down.
 */
#include "platform/ui/ScrollRect.h"
#include "platform/core/Input.h"
#include "platform/render/RectMask2D.h"
#include "platform/ui/Button.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

namespace {
// A 400 × 600 view over a 2000-high list, top-aligned.
struct Fixture : UiFixture {
    ScrollRect* scroll;
    GameObject* content;
    Button* row;
    int rowClicks = 0;
    explicit Fixture(ScrollRect::MovementType type = ScrollRect::MovementType::Elastic) {
        auto& view = box("view", {0, 0}, {400, 600});
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = type;
        content = &h.scene().CreateObject("content", &view, true);
        auto& r = content->transform().rect();
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        // With pivot and anchors on the top edge, the anchored y is 0 when the two tops meet.
        r.pivot = {0.5f, 1};
        // The anchors span the view's width, so x 0 means as wide as the view; they meet in y, so
        // 2000 is the height itself.
        r.sizeDelta = {0, 2000};
        scroll->content = content;
        auto& rowObject = box("row", {0, -250}, {400, 200}, content);
        // Anchored to the content's top edge, so the row's -250 is measured from there.
        rowObject.transform().rect().anchorMin = rowObject.transform().rect().anchorMax = {0.5f, 1};
        row = &rowObject.AddComponent<Button>();
        row->onClick.AddListener([this] { ++rowClicks; });
        h.frames(1);
    }
    float y() const { return content->transform().anchoredPosition().y; }
};
} // namespace

TEST(ScrollRect, AFingerDragsTheContentAndADragIsNotAPressOfTheRowUnderIt) {
    Fixture f;
    // With inertia the content would glide on after the finger lifts, and the offset and the taps
    // below would not match.
    f.scroll->inertia = false;
    f.drag({0, 100}, {0, 200}); // starts on the row (canvas y 50..250)
    EXPECT_NEAR(f.y(), 100, 1);
    EXPECT_EQ(f.rowClicks, 0);
    f.tap({0, 40}); // the row moved up with the content (now 150..350)
    EXPECT_EQ(f.rowClicks, 0);
    f.tap({0, 160});
    EXPECT_EQ(f.rowClicks, 1);
}

TEST(ScrollRect, ReleasedItKeepsMovingAndSlowsDown) {
    Fixture f;
    f.drag({0, -200}, {0, 200}, 4); // fast: 100 units a frame
    float atRelease = f.y();
    f.h.frames(10);
    float later = f.y();
    EXPECT_GT(later, atRelease + 50);
    f.h.seconds(5);
    float v = f.scroll->velocity().y;
    // Exactly 0: the movement has to end, not just become small.
    EXPECT_EQ(v, 0);
    EXPECT_LE(f.y(), 1400 + 0.5f); // never beyond the end for long
}

TEST(ScrollRect, PulledPastTheTopItStretchesLessThanTheFingerAndSpringsBack) {
    Fixture f;
    f.h.backend().fingerDown(0, f.screen({0, 0}));
    f.h.frames(1);
    // A pull of 300 at the top must give an offset strictly between -300 and 0.
    f.h.backend().fingerMove(0, f.screen({0, -300}));
    f.h.frames(1);
    EXPECT_LT(f.y(), 0);
    EXPECT_GT(f.y(), -300); // rubber band
    f.h.backend().fingerUp(0, f.screen({0, -300}));
    f.h.frames(1);
    f.h.seconds(1);
    EXPECT_NEAR(f.y(), 0, 0.5f);
}

TEST(ScrollRect, ClampedContentStopsAtTheEnds) {
    Fixture f(ScrollRect::MovementType::Clamped);
    f.scroll->inertia = false;
    f.drag({0, 0}, {0, -300});
    EXPECT_FLOAT_EQ(f.y(), 0);
    // Each drag is 560 units: two make 1120, the third would make 1680 and is cut at 1400.
    f.drag({0, -280}, {0, 280});
    f.drag({0, -280}, {0, 280});
    f.drag({0, -280}, {0, 280});
    EXPECT_FLOAT_EQ(f.y(), 1400);
    EXPECT_FLOAT_EQ(f.scroll->verticalNormalizedPosition(), 0);
}

TEST(ScrollRect, TheWheelScrollsWhatIsUnderTheMouse) {
    Fixture f;
    Input::setMousePosition(f.screen({0, 0}));
    Input::queueWheel(-1); // towards the user: further down the list
    f.h.frames(1);
    EXPECT_FLOAT_EQ(f.y(), f.scroll->scrollSensitivity);
    // The view's top edge is at y 300, so this wheel step must leave the offset alone.
    Input::setMousePosition(f.screen({0, 800})); // outside the view
    Input::queueWheel(-1);
    f.h.frames(1);
    EXPECT_FLOAT_EQ(f.y(), f.scroll->scrollSensitivity);
}
