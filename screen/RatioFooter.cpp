/*
 * Picks a bottom bar's height from the banner or, where the dpi is 0, from the shape's value
 * through dispatch.
 */
#include "screen/RatioFooter.h"
#include "game/GameManager.h"
#include "platform/core/Screen.h"

void AspectFooter::layout() {
    if (Screen::dpi() != 0) {
        GameManager* gm = GameManager::Instance();
        // A banner height of 50 gives 105; without a game state the bar keeps its height.
        if (gm) apply(2 * gm->adHeight() + 5);
        return;
    }
    dispatch();
}

void AspectFooter::apply(float v) {
    Vector2& s = transform().rect().sizeDelta;
    s.y = v;
}
