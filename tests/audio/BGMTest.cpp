/*
 * Checks that the music slider, its label, the source's volume, the stored setting and the save
 * request stay in step, on the first frame and on each later move.
 */
#include "audio/BGM.h"
#include "tests/audio/VolumeSliders.h"
#include <gtest/gtest.h>

TEST(BGM, FirstFrameShowsTheSettingSetsTheVolumeAndAsksForASave) {
    VolumeSliders w;
    Game_Parameter::bgm = 45;
    auto& bgm = w.sliderObject->AddComponent<BGM>();
    bgm.text = w.label;
    bgm.source = w.source;
    w.h.frames(1);
    EXPECT_FLOAT_EQ(w.slider->value(), 45);
    EXPECT_EQ(w.label->getText(), "BGM: 45");
    EXPECT_FLOAT_EQ(w.source->volume(), 0.45f);
    EXPECT_TRUE(w.save->is_param_save);
    EXPECT_EQ(Game_Parameter::se, 30); // the other setting is left alone
}

// A half goes to the even neighbour: 30.5 gives 30, but 31.5 gives 32.
TEST(BGM, MovingTheSliderRoundsHalvesToEven) {
    struct Case {
        float value;
        int setting;
    };
    VolumeSliders w;
    auto& bgm = w.sliderObject->AddComponent<BGM>();
    bgm.text = w.label;
    bgm.source = w.source;
    w.h.frames(1);
    for (auto [value, setting] :
         {Case{30.5f, 30}, {31.5f, 32}, {30.4f, 30}, {30.6f, 31}, {0, 0}, {100, 100}}) {
        w.save->is_param_save = false;
        // No frame runs before the checks, so setValue itself carries the change through; 30.5
        // leaves the setting at 30 and still asks for a save.
        w.slider->setValue(value);
        EXPECT_EQ(Game_Parameter::bgm, setting) << value;
        EXPECT_EQ(w.label->getText(), "BGM: " + std::to_string(setting)) << value;
        EXPECT_FLOAT_EQ(w.source->volume(), setting / 100.0f) << value;
        EXPECT_TRUE(w.save->is_param_save) << value;
    }
}
