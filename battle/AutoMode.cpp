/*
 * Runs a countdown that presses a button when it passes below zero. OnEnable restarts it at ten,
 * and endAuto parks it at -100.
 */
#include "battle/AutoMode.h"
#include "game/GameManager.h"
#include "platform/core/Math.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// Halves go to the even second: 9.5 shows 10, 8.5 shows 8.
void showLabel(Text& t, float seconds) {
    t.setText("AUTO:" + NumberFormat::integer(static_cast<int64_t>(Mathf::RoundHalfEven(seconds))));
}
} // namespace

void AutoMode::OnEnable() {
    if (!GameManager::Instance()->is_auto) {
        if (text) text->gameObject().SetActive(false);
        return;
    }
    if (text) text->gameObject().SetActive(true);
    time = 10;
    if (text) showLabel(*text, 10);
}

void AutoMode::Update() {
    GameManager* gm = GameManager::Instance();
    // Zero or less means idle, so a finished count does not press again until OnEnable restarts
    // it.
    if (!gm->is_auto || time <= 0) return;
    time -= Time::deltaTime();
    if (time < 0) {
        time = 0;
        gm->is_inter_ad = false;
        if (button) button->onClick.Invoke();
        if (text) text->gameObject().SetActive(false);
    }
    if (text) showLabel(*text, time);
}

void AutoMode::endAuto() {
    time = -100;
    if (text) text->gameObject().SetActive(false);
}
