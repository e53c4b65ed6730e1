/*
 * Sells one limit break for diamonds, either to the hero or to the soul of one roster row. setID
 * binds the button to its target, Update enables or greys it from available(), and a press goes to
 * onButton for a row or onButtonStatus for the hero. Both check the balance again, take the price,
 * raise break_through, recompute the passive totals, refresh the display and save.
 */
#include "game/GenkaitoppaButton.h"
#include "battle/CharaController.h"
#include "battle/SoulController.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "save/SaveManager.h"
#include "ui/CharactorSelectItemController.h"
#include "ui/StatusWindow.h"

namespace {
// Goes from row position to character id to soul: with a sort order of 7, 3, position 1 gives the
// soul of character 3. Returns null for a position out of range or an id without a soul.
SoulController* soulAt(GameManager& gm, int position) {
    if (position < 0 || position >= static_cast<int>(gm.sort_soul.size())) return nullptr;
    auto it = gm.soul_list.find(gm.sort_soul[position]);
    return it == gm.soul_list.end() ? nullptr : it->second.get();
}
} // namespace

void GenkaitoppaButton::Start() {
    if (!button) button = Ref<Button>(GetComponent<Button>());
}

// With flg set, parent should be the object holding the StatusWindow that onButtonStatus
// refreshes.
void GenkaitoppaButton::setID(int id, GameObject* parent_obj, bool flg) {
    chara_id = id;
    parent = Ref<GameObject>(parent_obj);
    is_status = flg;
}

bool GenkaitoppaButton::available() const {
    GameManager* gm = GameManager::Instance();
    if (gm->diamond_num < kCost) return false;
    // The hero's button depends on the price alone; chara_id is not looked at.
    if (is_status) return true;
    if (chara_id < 0 || chara_id >= static_cast<int>(gm->sort_soul.size())) return false;
    const int sid = gm->sort_soul[chara_id];
    SoulController* soul = soulAt(*gm, chara_id);
    if (!soul) return false; // a row that points at no soul has nothing to break
    if (sid == -1 && soul->status.break_through >= 100) return false;
    // The current hero's row is closed: his live count is on player_controller, and his soul is
    // handed that status when he leaves.
    if (gm->player_controller && sid == gm->player_controller->status.id) return false;
    return true;
}

void GenkaitoppaButton::Update() {
    if (button) button->setInteractable(available());
}

void GenkaitoppaButton::onButton() {
    GameManager* gm = GameManager::Instance();
    if (gm->diamond_num <= 9) return;
    SoulController* soul = soulAt(*gm, chara_id);
    if (!soul) { // a row that points at no soul has nothing to break
        const int rows = static_cast<int>(gm->sort_soul.size());
        const bool inRange = chara_id >= 0 && chara_id < rows;
        Log::warning("GenkaitoppaButton: soul row " + std::to_string(chara_id) +
                     (inRange ? " (character " + std::to_string(gm->sort_soul[chara_id]) + ") has no soul"
                              : " is outside the sort order of " + std::to_string(rows) + " rows") +
                     "; nothing was limit-broken");
        return;
    }
    if (soul->status.id == -1 && soul->status.break_through > 100) return;
    // Paid only after the checks above, so a refused press costs nothing.
    gm->diamond_num -= kCost;
    gm->diamonds_spent += kCost;
    gm->limit_breaks_bought += 1;
    gm->rewriteDiamondText();
    soul->status.break_through += 1;
    // Must follow the raise, so that the totals include the new limit break.
    gm->setSkills();
    if (gm->SoulListController) gm->SoulListController->forceUpdate();
    SaveManager::Instance()->saveSouls();
    SaveManager::Instance()->saveParam();
}

void GenkaitoppaButton::onButtonStatus() {
    GameManager* gm = GameManager::Instance();
    if (gm->diamond_num <= 9 || !gm->player_controller) return;
    gm->diamond_num -= kCost;
    gm->diamonds_spent += kCost;
    gm->limit_breaks_bought += 1;
    gm->rewriteDiamondText();
    gm->player_controller->status.break_through += 1;
    gm->setSkills();
    // Without a window only the refresh is skipped; the purchase stands and is saved.
    if (GameObject* window = parent.get())
        if (auto* status = window->GetComponent<StatusWindow>()) status->updateStatus();
    SaveManager::Instance()->savePlayer();
    SaveManager::Instance()->saveParam();
}
