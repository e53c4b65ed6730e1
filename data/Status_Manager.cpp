/*
 * Runs four skill timers down to zero by the frame time and empties three lists on waking; all of
 * this state is static, so it is shared by every instance.
 */
#include "data/Status_Manager.h"
#include "platform/core/Time.h"

void Status_Manager::Awake() {
    gacha_list = {};
    soul_gacha_list = {};
    chara_sort_list = {};
}

void Status_Manager::countDown(float& timer, float dt) {
    if (timer <= 0) return;
    timer -= dt;
    if (timer <= 0) timer = 0; // a timer never shows a negative remainder
}

void Status_Manager::Update() {
    const float dt = Time::deltaTime();
    countDown(is_skill_exp, dt);
    countDown(is_skill_atk, dt);
    countDown(is_skill_spd, dt);
    countDown(is_skill_gold, dt);
}
