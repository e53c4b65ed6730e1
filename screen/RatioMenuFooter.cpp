#include "screen/RatioMenuFooter.h"
#include "game/GameManager.h"

void AspectMenuFooter::remember() {
    base_y_ = transform().rect().anchoredPosition.y;
}

void AspectMenuFooter::layout() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->adHeight() > 69) {
        dispatch();
        return;
    }
    // A shape change can take the bar back to a shorter screen: it returns to its scene place.
    transform().rect().anchoredPosition.y = base_y_;
}

void AspectMenuFooter::apply(float v) {
    transform().rect().anchoredPosition.y = base_y_ + v;
}
