/*
 * Runs an adapter's layout on creation and again on adapt, turning the game state's shape code
 * into a call of the matching shape operation.
 */
#include "screen/RatioParent.h"
#include "data/Game_Parameter.h"
#include "game/GameManager.h"

void AspectParent::Awake() {
    // Once per adapter: a later call would record values that a layout has already changed.
    if (!created_) remember();
    created_ = true;
    layout();
}

void AspectParent::adapt() {
    if (created_) layout();
}

void AspectParent::dispatch() {
    GameManager* gm = GameManager::Instance();
    // Without a game state there is no shape code, so the scene's values stay.
    if (!gm) return;
    switch (gm->aspect_ratio) {
    case Game_Parameter::RATIO9_18:
        rait9_18();
        break;
    case Game_Parameter::RATIO9_19:
        rait9_19();
        break;
    case Game_Parameter::RATIO9_21:
        rait9_21();
        break;
    case Game_Parameter::RATIO10_16:
        rait10_16();
        break;
    case Game_Parameter::RATIO3_4:
        rait3_4();
        break;
    default: // 9:16, and any code the game does not know
        rait9_16();
        break;
    }
}
