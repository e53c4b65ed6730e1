/*
 * Turns the chosen sort value into the id list gm.sort_soul. Enabling the object and changing the
 * choice both end in reloadList, which clears the list, refreshes the hero's record, refills the
 * list and then tells the controller to reload. The hero's live status must be copied into the
 * roster before the keys are read, or the hero would sort by old values.
 */
#include "ui/soulSortDropDown.h"
#include "battle/CharaController.h"
#include "battle/SoulController.h"
#include "game/GameManager.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "ui/CharactorSelectItemController.h"
#include <algorithm>

const std::vector<std::string>& soulSortDropDown::labels() {
    static const std::vector<std::string> l{
        "入手順",     "レア度 低い順", "レア度 高い順", "レベル 低い順",     "レベル 高い順",
        "ATK 低い順", "ATK 高い順",    "DEF 低い順",    "DEF 高い順",        "MHP 低い順",
        "MHP 高い順", "SPD 速い順",    "SPD 遅い順",    "限界突破 少ない順", "限界突破 多い順",
    };
    return l;
}

namespace {
// The key of a soul's record for sort values 1..14 (two values a key: ascending, then descending).
double keyOf(const Chara_Status& cs, int num) {
    // Integer division pairs the values: 5 and 6 both give 2, the attack key; 13 and 14 give 6 and
    // land in default.
    switch ((num - 1) / 2) {
    case 0:
        return cs.rare;
    case 1:
        return cs.level;
    case 2:
        return cs.getAtkGenkai();
    case 3:
        return cs.getDefGenkai();
    case 4:
        return cs.getMHPGenkai();
    case 5:
        return cs.spd;
    default:
        return cs.break_through;
    }
}
} // namespace

void soulSortDropDown::OnEnable() {
    reloadList();
}

void soulSortDropDown::Update() {
    // The open list draws in its canvas's own order, not above every other canvas.
    if (GameObject* popup = gameObject().Find("Dropdown List"))
        if (auto* c = popup->GetComponent<Canvas>(); c && c->overrideSorting) c->overrideSorting = false;
}

void soulSortDropDown::OnValueChanged(Dropdown& dropdown) {
    num = dropdown.value();
    reloadList();
}

void soulSortDropDown::reloadList() {
    GameManager& gm = *GameManager::Instance();
    gm.sort_soul.clear();
    if (const CharaController* hero = gm.player_controller.get())
        if (auto it = gm.soul_list.find(hero->status.id); it != gm.soul_list.end() && it->second)
            it->second->status = hero->status.Clone();
    // The roster's own order is the order obtained (the map is by id).
    if (num < 1 || num > 14) {
        // Copied whole, while the sorted branch leaves out ids that have no record.
        gm.sort_soul = gm.soul_list_ids;
    } else {
        struct Entry {
            int id;
            double key;
        };
        std::vector<Entry> entries;
        for (int id : gm.soul_list_ids)
            if (auto it = gm.soul_list.find(id); it != gm.soul_list.end() && it->second)
                entries.push_back({id, keyOf(it->second->status, num)});
        // Even values are the descending ones, so 6 puts the highest attack first.
        const bool descending = num % 2 == 0;
        // Equal keys keep the roster order in both directions, since the comparison is flipped
        // rather than the result reversed.
        std::stable_sort(entries.begin(), entries.end(), [descending](const Entry& a, const Entry& b) {
            return descending ? a.key > b.key : a.key < b.key;
        });
        for (const Entry& e : entries)
            gm.sort_soul.push_back(e.id);
    }
    if (controller) controller->rerload();
}
