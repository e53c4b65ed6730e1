#include "game/KyouseiTenseiButton.h"
#include "battle/CharaController.h"
#include "game/GameManager.h"
#include "game/TenseiButton.h"
#include "platform/ui/Button.h"

void KyouseiTenseiButton::Start() {
    button = Ref<Button>(GetComponent<Button>());
}

// Besides the price: a fallen hero is owed a free reincarnation, and one already under way must end
// before another can start.
bool KyouseiTenseiButton::usable() const {
    GameManager* gm = GameManager::Instance();
    if (gm->diamond_num <= 9 || gm->is_tensei_running) return false;
    return !gm->player_controller || !gm->player_controller->isDead();
}

void KyouseiTenseiButton::Update() {
    if (button) button->setInteractable(usable());
}

void KyouseiTenseiButton::onButton() {
    if (usable() && window) window->SetActive(true);
}

void KyouseiTenseiButton::onCheckButton() {
    GameManager* gm = GameManager::Instance();
    if (!usable()) return;
    gm->useDiamond(kCost);
    gm->forced_tensei_num += 1;
    gm->is_game_wait = true;
    if (gm->player_controller) gm->player_controller->setIsDead(true);
    if (auto* t = GetComponent<TenseiButton>()) t->OnButton();
}
