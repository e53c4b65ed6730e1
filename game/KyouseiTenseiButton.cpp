#include "game/KyouseiTenseiButton.h"
#include "battle/CharaController.h"
#include "game/GameManager.h"
#include "game/TenseiButton.h"
#include "platform/ui/Button.h"

void KyouseiTenseiButton::Start() {
    button = Ref<Button>(GetComponent<Button>());
}

void KyouseiTenseiButton::Update() {
    if (button) button->setInteractable(GameManager::Instance()->diamond_num > 9);
}

void KyouseiTenseiButton::onButton() {
    if (GameManager::Instance()->diamond_num > 9 && window) window->SetActive(true);
}

void KyouseiTenseiButton::onCheckButton() {
    GameManager* gm = GameManager::Instance();
    if (gm->diamond_num <= 9) return;
    gm->useDiamond(kCost);
    gm->forced_tensei_num += 1;
    gm->is_game_wait = true;
    if (gm->player_controller) gm->player_controller->setIsDead(true);
    if (auto* t = GetComponent<TenseiButton>()) t->OnButton();
}
