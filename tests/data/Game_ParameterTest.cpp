/*
 * Checks the default settings and the values that change with every frame: play time counts up,
 * skill timers count down. These values are static and outlive the scene of a test, so the tests
 * set them first and clear what they leave running. Time passes only through the frames the
 * headless engine runs with the component in its scene.
 */
#include "data/Game_Parameter.h"
#include "data/Status_Manager.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

TEST(Game_Parameter, StartsWithTheDefaultSettings) {
    Game_Parameter::resetStatics();
    EXPECT_EQ(Game_Parameter::se, 30);
    EXPECT_EQ(Game_Parameter::bgm, 30);
    EXPECT_EQ(Game_Parameter::max_stage, 250);
    EXPECT_FALSE(Game_Parameter::is_shouene);
    EXPECT_TRUE(Game_Parameter::is_exp_ball);
    EXPECT_TRUE(Game_Parameter::is_exp_text);
    EXPECT_TRUE(Game_Parameter::is_damage_text);
    EXPECT_TRUE(Game_Parameter::is_effect);
    EXPECT_EQ(Game_Parameter::RATIO10_16, 11);
    EXPECT_EQ(Game_Parameter::heal, 2);
    EXPECT_EQ(Game_Parameter::star5, 4);
}

TEST(Game_Parameter, PlayTimeGrowsByTheFrameTime) {
    Game_Parameter::resetStatics();
    HeadlessEngine h;
    h.scene().CreateObject("Game_Parameter").AddComponent<Game_Parameter>();
    h.seconds(2.0f);
    // Time advances in whole frames, so the sum may miss two seconds by up to one frame.
    EXPECT_NEAR(Game_Parameter::play_time, 2.0f, 1.0f / 60);
    EXPECT_NEAR(Game_Parameter::one_play_time, 2.0f, 1.0f / 60);
    Game_Parameter::resetStatics();
}

TEST(Status_Manager, SkillTimersRunDownToZeroAndStop) {
    HeadlessEngine h;
    h.scene().CreateObject("Status_Manager").AddComponent<Status_Manager>();
    Status_Manager::is_skill_exp = 0.01f; // less than one frame
    Status_Manager::is_skill_atk = 1.0f;
    Status_Manager::is_skill_spd = 0;
    h.frames(1);
    // A frame of 1/60 s is longer than the 0.01 s left, so plain subtraction would end below zero;
    // the timer must stop at exactly 0.
    EXPECT_EQ(Status_Manager::is_skill_exp, 0.0f);
    EXPECT_NEAR(Status_Manager::is_skill_atk, 1.0f - 1.0f / 60, 1e-6);
    EXPECT_EQ(Status_Manager::is_skill_spd, 0.0f);
    // Nearly a full second is still left on this static timer and would run on in later tests.
    Status_Manager::is_skill_atk = 0;
}
