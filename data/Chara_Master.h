#pragma once
#include "data/Chara_Status.h"
#include "platform/core/Component.h"
#include <map>
#include <vector>

// The character rows by id, and the ids of each rarity that the gacha draws from. Filled once by the
// master loader; read-only afterwards.
class Chara_Master : public Component {
public:
    std::map<int, Chara_Status> charaDictonary;
    std::vector<int> list_star1;
    std::vector<int> list_star2;
    std::vector<int> list_star3;
    std::vector<int> list_star4;
    std::vector<int> list_star5;

    // Throws std::invalid_argument when the id is already present.
    void setCharaStatus(int id, Chara_Status cs);
    // The stored row itself; throws std::out_of_range for an id that is not present.
    const Chara_Status& getCharaStatus(int id) const;
    const std::map<int, Chara_Status>& getCharaMaster() const { return charaDictonary; }
    int getCharaTypeNum() const { return static_cast<int>(charaDictonary.size()); }
    void setCharaStatusOnLoad(int id, Chara_Status cs);
    // Drawable rows (id 0 and up) by rarity; a rarity outside 0..4 counts as star1.
    void setRareList();
    // One row of the rarity, drawn uniformly. 1..4 pick star2..star5, anything else star1. When that list
    // is empty the nearest rarity that has characters is used (the lower one on a tie), with a warning;
    // with no drawable character at all it throws std::runtime_error.
    const Chara_Status& getGachaResultChara(int rare) const;

    // The list of a rarity as the draw picks it.
    const std::vector<int>& rareList(int rare) const;
};
