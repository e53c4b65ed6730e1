#pragma once
#include <cstdint>
#include <vector>

// One stage row: which monster each slot shows. Monster numbers are 1-based (number n is picture n − 1).
struct Stage_Master {
    int32_t id = 0;
    std::vector<int32_t> monster; // candidates drawn from when a slot is 0; empty when the row has none
    int32_t monster_1 = 0;
    int32_t monster_2 = 0;
    int32_t monster_3 = 0;

    Stage_Master Clone() const { return *this; }
    bool operator==(const Stage_Master&) const = default;
};
