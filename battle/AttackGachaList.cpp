/*
 * Holds the weights in the first size_ slots of a fixed array, sorted by type. Lookups are binary
 * searches that rely on that order, so adding and erasing shift the tail to keep it.
 */
#include "battle/AttackGachaList.h"
#include <algorithm>
#include <stdexcept>
#include <string>

float& AttackGachaList::operator[](AttackType type) {
    iterator at =
        std::lower_bound(begin(), end(), type, [](const value_type& e, AttackType t) { return e.first < t; });
    if (at != end() && at->first == type) return at->second;
    if (size_ == entries_.size())
        throw std::out_of_range("AttackGachaList: no room for attack type " + std::to_string(int(type)));
    // Shifting writes one slot past the end, hence the full check first. With types 0 and 2 held,
    // adding 1 moves 2 to the third slot.
    std::move_backward(at, end(), end() + 1);
    *at = {type, 0.0f};
    ++size_;
    return at->second;
}

AttackGachaList::iterator AttackGachaList::find(AttackType type) {
    return const_cast<iterator>(std::as_const(*this).find(type));
}

AttackGachaList::const_iterator AttackGachaList::find(AttackType type) const {
    const_iterator at =
        std::lower_bound(begin(), end(), type, [](const value_type& e, AttackType t) { return e.first < t; });
    return at != end() && at->first == type ? at : end();
}

bool AttackGachaList::erase(AttackType type) {
    iterator at = find(type);
    if (at == end()) return false;
    std::move(at + 1, end(), at);
    --size_;
    return true;
}
