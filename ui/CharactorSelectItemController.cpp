/*
 * Connects the recycling list to the soul rows. Set-up passes call OnUpdateItem directly through
 * the interface, while rows moved by scrolling reach it through the listener added in
 * OnPostSetupItems. Both paths end in the row's own UpdateItem.
 */
#include "ui/CharactorSelectItemController.h"
#include "game/GameManager.h"
#include "platform/ui/ScrollRect.h"
#include "ui/CharactorItem.h"
#include "ui/InfiniteScroll.h"

InfiniteScroll* CharactorSelectItemController::list() {
    return GetComponent<InfiniteScroll>();
}

void CharactorSelectItemController::OnPostSetupItems() {
    InfiniteScroll* l = list();
    if (!l) return;
    // Listening once: every set-up pass ends here, and a second listener would fill each scrolled row
    // again for every reload the player ever made.
    if (!listening_) {
        listening_ = true;
        l->onUpdateItem.AddListener(*this, [this](int i, GameObject& row) { OnUpdateItem(i, row); });
    }
    if (GameObject* p = gameObject().parent())
        if (auto* view = p->GetComponentInParent<ScrollRect>())
            view->movementType = ScrollRect::MovementType::Elastic;
    auto& r = transform().rect();
    // Recomputed after every pass because the number of souls can change: 30 souls at a row size
    // of 100 give a height of 3000.
    r.sizeDelta.y = l->itemScale() * static_cast<float>(GameManager::Instance()->sort_soul.size());
}

void CharactorSelectItemController::OnUpdateItem(int itemCount, GameObject& obj) {
    const int n = static_cast<int>(GameManager::Instance()->sort_soul.size());
    if (itemCount < 0 || itemCount >= n) {
        obj.SetActive(false);
        return;
    }
    // A row hidden past an end is the same object later reused for a valid index, so it must be
    // shown again.
    obj.SetActive(true);
    if (auto* item = obj.GetComponentInChildren<CharactorItem>()) item->UpdateItem(itemCount);
}

void CharactorSelectItemController::OnForceUpdateItem(GameObject& obj) {
    auto* item = obj.GetComponentInChildren<CharactorItem>(true);
    if (item && item->cnt >= 0) item->UpdateItem(item->cnt);
}

void CharactorSelectItemController::rerload() {
    if (InfiniteScroll* l = list()) l->reload();
}

void CharactorSelectItemController::forceUpdate() {
    if (InfiniteScroll* l = list()) l->forceUpdate();
}
