/*
 * Switches the game manager's auto flag and swaps the picture to match. A press toggles and saves;
 * enableAutoButton only turns it on, without saving.
 */
#include "battle/AutoButton.h"
#include "game/GameManager.h"
#include "platform/ui/Image.h"
#include "save/SaveManager.h"

void AutoButton::show(bool on) {
    if (auto* img = GetComponent<Image>()) img->sprite = on ? on_button : off_button;
}

void AutoButton::OnButton() {
    GameManager* gm = GameManager::Instance();
    gm->is_auto = !gm->is_auto;
    show(gm->is_auto);
    SaveManager::Instance()->saveParam();
}

void AutoButton::enableAutoButton() {
    GameManager::Instance()->is_auto = true;
    show(true);
}
