/*
 * Keeps the character rows in a map by id and derives from it one list of ids per rarity for the
 * gacha. The rows go in first, setRareList then sorts their ids into the lists, and a draw picks
 * an id from a list and looks its row up in the map. The lists do not follow later changes to the
 * map until setRareList runs again.
 */
#include "data/Chara_Master.h"
#include "data/Game_Parameter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include <stdexcept>
#include <string>
#include <utility>

void Chara_Master::setCharaStatus(int id, Chara_Status cs) {
    // The tables list the characters in order, so the end is the usual place and is tried first.
    const size_t before = charaDictonary.size();
    charaDictonary.try_emplace(charaDictonary.end(), id, std::move(cs));
    // With a position hint, try_emplace does not tell whether it inserted; an unchanged size means
    // the id was taken and the old row was kept.
    if (charaDictonary.size() == before)
        throw std::invalid_argument("Chara_Master: id " + std::to_string(id) + " is already present");
}

const Chara_Status& Chara_Master::getCharaStatus(int id) const {
    auto it = charaDictonary.find(id);
    if (it == charaDictonary.end())
        throw std::out_of_range("Chara_Master: no character with id " + std::to_string(id));
    return it->second;
}

void Chara_Master::setCharaStatusOnLoad(int id, Chara_Status cs) {
    cs.is_battle = false;
    // Unlike setCharaStatus, this replaces a row that is already there.
    charaDictonary.insert_or_assign(id, cs.Clone());
}

void Chara_Master::setRareList() {
    list_star1.clear();
    list_star2.clear();
    list_star3.clear();
    list_star4.clear();
    list_star5.clear();
    // The lists hold cs.id while the draw looks up by map key, so the two must agree; CSVReader
    // reads both from field 0.
    for (const auto& [key, cs] : charaDictonary) {
        if (cs.id < 0) continue; // the starting hero can never be drawn
        switch (cs.rare) {
        case Game_Parameter::star2:
            list_star2.push_back(cs.id);
            break;
        case Game_Parameter::star3:
            list_star3.push_back(cs.id);
            break;
        case Game_Parameter::star4:
            list_star4.push_back(cs.id);
            break;
        case Game_Parameter::star5:
            list_star5.push_back(cs.id);
            break;
        default:
            list_star1.push_back(cs.id);
            break;
        }
    }
}

const std::vector<int>& Chara_Master::rareList(int rare) const {
    switch (rare) {
    case 1:
        return list_star2;
    case 2:
        return list_star3;
    case 3:
        return list_star4;
    case 4:
        return list_star5;
    default:
        return list_star1;
    }
}

const Chara_Status& Chara_Master::getGachaResultChara(int rare) const {
    const int wanted = (rare >= 1 && rare <= 4) ? rare : 0;
    const std::vector<int>* list = &rareList(wanted);
    if (list->empty()) {
        // Never index an empty list: a missing rarity gives the nearest one that has characters, lower
        // ones first so a broken table does not hand out better characters than drawn.
        int used = -1;
        // Searches outwards, lower side first: for wanted 2 the order is 1, 3, 0, 4. The bounds
        // keep out-of-range numbers from reaching rareList, which would take them for star1.
        for (int d = 1; d <= 4 && used < 0; ++d) {
            if (wanted - d >= 0 && !rareList(wanted - d).empty())
                used = wanted - d;
            else if (wanted + d <= 4 && !rareList(wanted + d).empty())
                used = wanted + d;
        }
        if (used < 0)
            throw std::runtime_error(
                "Chara_Master: no drawable character of any rarity (rarity lists empty)");
        Log::warning("Chara_Master: no character of rarity star" + std::to_string(wanted + 1) +
                     "; drawing from star" + std::to_string(used + 1) + " instead");
        list = &rareList(used);
    }
    // The size is passed as the upper bound, which Range must exclude for the index to stay inside
    // the list.
    const int index = Random::Range(0, static_cast<int>(list->size()));
    return getCharaStatus((*list)[static_cast<size_t>(index)]);
}
