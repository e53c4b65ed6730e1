/*
 * Checks the slider that only edits a setting: it shows the one named by its content, snaps to
 * whole numbers, and leaves the other setting, the source and the save request alone.
 */
#include "audio/ConfigSlider.h"
#include "tests/audio/VolumeSliders.h"
#include <gtest/gtest.h>

TEST(ConfigSlider, ShowsItsSettingAndWritesOnlyTheWholeNumberBelow) {
    for (const char* content : {"BGM", "SE"}) {
        VolumeSliders w;
        Game_Parameter::bgm = 45;
        Game_Parameter::se = 20;
        auto& config = w.sliderObject->AddComponent<ConfigSlider>();
        config.slider_content = content;
        // Matches none of the settings used here (45, 20 or 60), so a volume written by the slider
        // would show.
        w.source->setVolume(0.5f);
        w.h.frames(1);
        bool isBgm = std::string(content) == "BGM";
        EXPECT_FLOAT_EQ(w.slider->value(), isBgm ? 45 : 20) << content;

        w.slider->setValue(60.7f);
        w.h.frames(1);
        EXPECT_FLOAT_EQ(w.slider->value(), 60) << content; // snapped down
        EXPECT_FLOAT_EQ(config.old_value, 60) << content;
        EXPECT_EQ(Game_Parameter::bgm, isBgm ? 60 : 45) << content;
        EXPECT_EQ(Game_Parameter::se, isBgm ? 20 : 60) << content;
        EXPECT_FLOAT_EQ(w.source->volume(), 0.5f) << content; // no source of its own
        EXPECT_FALSE(w.save->is_param_save) << content;
    }
}
