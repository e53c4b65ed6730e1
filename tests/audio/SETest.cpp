/*
 * Checks that the effect slider carries its setting to the label, the source and the save request,
 * without touching the music setting.
 */
#include "audio/SE.h"
#include "tests/audio/VolumeSliders.h"
#include <gtest/gtest.h>

TEST(SE, KeepsTheEffectSettingLabelAndSourceInStep) {
    VolumeSliders w;
    Game_Parameter::se = 12;
    auto& se = w.sliderObject->AddComponent<SE>();
    se.text = w.label;
    se.source = w.source;
    w.h.frames(1);
    EXPECT_EQ(w.label->getText(), "SE: 12");
    EXPECT_FLOAT_EQ(w.source->volume(), 0.12f);

    w.save->is_param_save = false;
    // Halfway, so it goes to the even 32; the checks follow without a frame.
    w.slider->setValue(31.5f);
    EXPECT_EQ(Game_Parameter::se, 32);
    EXPECT_EQ(Game_Parameter::bgm, 30);
    EXPECT_EQ(w.label->getText(), "SE: 32");
    EXPECT_FLOAT_EQ(w.source->volume(), 0.32f);
    EXPECT_TRUE(w.save->is_param_save);
}
