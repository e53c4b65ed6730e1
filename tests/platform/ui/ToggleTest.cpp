/*
 * Flips a toggle by tap and from code, and checks its value, its check mark and the events it
 * raises. The mark is a child image that the toggle enables or disables with its value.
 */
#include "platform/ui/Toggle.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

namespace {
struct Row : Component {
    int toggled = 0;
    void onToggle() { ++toggled; }
};
} // namespace

TEST(Toggle, ATapFlipsItAndRaisesTheChangeWithTheNewValue) {
    UiFixture ui;
    auto& o = ui.box("t", {0, 0}, {100, 100});
    auto& t = o.AddComponent<Toggle>();
    auto& check = ui.box("check", {0, 0}, {60, 60}, &o);
    t.graphic = check.GetComponent<Image>();
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    ui.tap({0, 0});
    ui.tap({0, 0});
    // The first tap reports false, so a new toggle starts switched on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(check.GetComponent<Image>()->enabled());
}

TEST(Toggle, SettingByCodeRaisesTheChangeOnlyWhenAskedAndOnlyOnAChange) {
    UiFixture ui;
    auto& o = ui.box("t", {0, 0}, {100, 100});
    auto& t = o.AddComponent<Toggle>();
    auto& check = ui.box("check", {0, 0}, {60, 60}, &o);
    t.graphic = check.GetComponent<Image>();
    auto& row = ui.h.scene().CreateObject("row").AddComponent<Row>();
    t.onValueChanged.AddListener(row, &Row::onToggle); // a handler that takes no value
    t.setIsOn(true);                                   // already on
    EXPECT_EQ(row.toggled, 0);
    // Silent, yet the mark goes off. It also makes the setIsOn(true) below a real change, which
    // raises the one event counted at the end.
    t.SetIsOnWithoutNotify(false);
    EXPECT_EQ(row.toggled, 0);
    EXPECT_FALSE(check.GetComponent<Image>()->enabled());
    t.setIsOn(true);
    EXPECT_EQ(row.toggled, 1);
}
