/*
 * Opens a dropdown with taps, picks rows from its list and sets its value from code, then checks
 * the value, the caption and the events raised. The fixture builds a 400 × 60 control with three
 * options and records in seen what onValueChanged passes on, so a test can tell an announced
 * change from a silent one.
 */
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

namespace {
struct Fixture : UiFixture {
    Dropdown* dd;
    Text* caption;
    std::vector<int> seen;
    Fixture() {
        auto& o = box("dd", {0, 0}, {400, 60});
        dd = &o.AddComponent<Dropdown>();
        auto& label = h.scene().CreateObject("Label", &o, true);
        label.transform().rect().setStretch();
        caption = &label.AddComponent<Text>();
        dd->captionText = caption;
        // Three options of 60 give the list height of 180 checked below.
        dd->itemHeight = 60;
        dd->AddOptions({"Lv", "HP", "ATK"});
        // The listener holds this, so a Fixture must not be copied or moved.
        dd->onValueChanged.AddListener([this](int v) { seen.push_back(v); });
        h.frames(1);
    }
};
} // namespace

TEST(Dropdown, ATapOpensTheListAsAChildNamedDropdownListDrawnAboveTheRest) {
    Fixture f;
    EXPECT_EQ(f.caption->getText(), "Lv");
    f.tap({0, 0});
    ASSERT_TRUE(f.dd->isExpanded());
    GameObject* list = f.dd->gameObject().Find("Dropdown List");
    ASSERT_NE(list, nullptr);
    auto* c = list->GetComponent<Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->overrideSorting);
    EXPECT_EQ(list->transform().rectSize().y, 180);
}

TEST(Dropdown, PickingARowSetsTheValueAndClosesAndATapElsewhereOnlyCloses) {
    Fixture f;
    f.tap({0, 0});
    f.tap({0, -30 - 120}); // the third row hangs two rows below the first, under the control
    EXPECT_EQ(f.dd->value(), 2);
    EXPECT_EQ(f.seen, (std::vector<int>{2}));
    EXPECT_EQ(f.caption->getText(), "ATK");
    EXPECT_FALSE(f.dd->isExpanded());
    EXPECT_EQ(f.dd->gameObject().Find("Dropdown List"), nullptr);

    f.tap({0, 0});
    // Far above the control and its list: it closes without a pick, so seen keeps its single
    // entry.
    f.tap({0, 700});
    EXPECT_FALSE(f.dd->isExpanded());
    EXPECT_EQ(f.seen.size(), 1u);
}

TEST(Dropdown, ValuesSetByCodeAreClampedToTheOptions) {
    Fixture f;
    // Valid values are 0..2, so 9 becomes 2 and is announced.
    f.dd->setValue(9);
    EXPECT_EQ(f.dd->value(), 2);
    f.dd->SetValueWithoutNotify(0);
    // Clamped to 0, which the silent set above already made the value, so no event follows and
    // seen stays {2}.
    f.dd->setValue(-3);
    EXPECT_EQ(f.dd->value(), 0);
    EXPECT_EQ(f.seen, (std::vector<int>{2}));
}

TEST(Dropdown, RowsCanStillBePickedWhenTheListDrawsInItsCanvassOwnOrder) {
    Fixture f;
    f.box("later sibling", {0, -300}, {1080, 200}); // drawn after the control
    f.tap({0, 0});
    ASSERT_TRUE(f.dd->isExpanded());
    f.dd->list()->GetComponent<Canvas>()->overrideSorting = false; // what the soul list's sorter does
    f.h.frames(1);
    // 60 units, one row, above the point that picks the third option, so this is option 1.
    f.tap({0, -30 - 60});
    EXPECT_EQ(f.dd->value(), 1);
    EXPECT_FALSE(f.dd->isExpanded());
}
