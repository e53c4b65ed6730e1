#pragma once
#include "data/Game_Parameter.h"
#include <array>
#include <cstddef>
#include <utility>

// A combatant's roulette weights by attack type, kept in type order as a sorted map keeps them. A fixed
// table with room for every type, so setting the weights again (each new monster) takes no heap block.
class AttackGachaList {
public:
    using AttackType = Game_Parameter::AttackType;
    using value_type = std::pair<AttackType, float>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    // The weight of the type, added (as 0, in type order) when it is not there yet.
    float& operator[](AttackType type);
    iterator find(AttackType type);
    const_iterator find(AttackType type) const;
    size_t count(AttackType type) const { return find(type) != end() ? 1 : 0; }
    bool erase(AttackType type);
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    iterator begin() { return entries_.data(); }
    iterator end() { return entries_.data() + size_; }
    const_iterator begin() const { return entries_.data(); }
    const_iterator end() const { return entries_.data() + size_; }

private:
    std::array<value_type, Game_Parameter::kAttackTypeCount> entries_{};
    size_t size_ = 0;
};
