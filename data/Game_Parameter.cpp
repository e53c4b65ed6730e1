/*
 * Adds each frame's time to the two play-time counters and restores the shared settings; the
 * values in resetStatics must match the header's initial values, which are written separately.
 */
#include "data/Game_Parameter.h"
#include "platform/core/Time.h"

void Game_Parameter::resetStatics() {
    se = 30;
    bgm = 30;
    play_time = 0;
    one_play_time = 0;
    pre_end_time = 0;
    gacha_gold = 10;
    gacha_jewel = 1;
    sort_chara_type = 1;
    max_stage = 250;
    is_shouene = false;
    is_exp_ball = true;
    is_exp_text = true;
    is_damage_text = true;
    is_effect = true;
}

void Game_Parameter::addPlayTime(float step) {
    play_time += static_cast<double>(step);
    one_play_time += static_cast<double>(step);
}

void Game_Parameter::Update() {
    addPlayTime(Time::deltaTime());
}
