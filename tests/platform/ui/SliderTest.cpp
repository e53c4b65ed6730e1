/*
 * Sets a slider from code and with a finger, and checks its clamping, its rounding, its events and
 * the width of its fill. The finger part relies on the 400-unit track being centred on the canvas,
 * from x -200 to 200.
 */
#include "platform/ui/Slider.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

TEST(Slider, ValuesAreClampedToTheRangeAndRoundedWhenWhole) {
    UiFixture ui;
    auto& s = ui.box("s", {0, 0}, {400, 40}).AddComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 100;
    s.wholeNumbers = true;
    struct Case {
        float set, value;
    };
    // Halves go to the even neighbour, so 30.5 gives 30 but 31.5 gives 32; -5 and 250 end at the
    // limits 0 and 100.
    for (auto [set, value] : {Case{30, 30}, {30.4f, 30}, {30.5f, 30}, {31.5f, 32}, {-5, 0}, {250, 100}}) {
        s.setValue(set);
        EXPECT_FLOAT_EQ(s.value(), value) << "set " << set;
    }
    s.wholeNumbers = false;
    s.setValue(42.25f);
    EXPECT_FLOAT_EQ(s.value(), 42.25f);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4225f);
}

TEST(Slider, ChangesRaiseTheEventAndMoveTheFill) {
    UiFixture ui;
    auto& o = ui.box("s", {0, 0}, {400, 40});
    auto& s = o.AddComponent<Slider>();
    auto& area = ui.h.scene().CreateObject("Fill Area", &o, true);
    area.transform().rect().setStretch();
    auto& fill = ui.box("Fill", {0, 0}, {0, 0}, &area);
    fill.transform().rect().setStretch();
    s.fillRect = &fill;
    s.maxValue = 100;
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.setValue(25);
    // The same value again raises nothing, and the silent 50 below is not seen either, though it
    // moves the fill to half of 400.
    s.setValue(25);
    s.SetValueWithoutNotify(50);
    EXPECT_EQ(seen, (std::vector<float>{25}));
    EXPECT_FLOAT_EQ(fill.transform().rect().anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(fill.transform().rectSize().x, 200);

    // A finger on the track sets the value under it and drags it along.
    ui.h.backend().fingerDown(0, ui.screen({100, 0})); // three quarters along
    ui.h.frames(1);
    EXPECT_FLOAT_EQ(s.value(), 75);
    // The track's left end, so the value falls from 75 to 0.
    ui.h.backend().fingerMove(0, ui.screen({-200, 0}));
    ui.h.frames(1);
    ui.h.backend().fingerUp(0, ui.screen({-200, 0}));
    ui.h.frames(1);
    EXPECT_FLOAT_EQ(s.value(), 0);
}
