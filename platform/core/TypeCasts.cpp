/*
 * Keeps one offset per ordered pair of type_info addresses in a hash table that each thread owns,
 * so no lock is needed. Lookups and stores follow the same probe path, and a pair not stored on
 * this thread reads as kUnknown.
 */
#include "platform/core/TypeCasts.h"
#include <vector>

namespace {
struct Entry {
    const std::type_info* to = nullptr;
    const std::type_info* from = nullptr;
    std::ptrdiff_t offset = TypeCasts::kUnknown;
};

// Open addressing on the two class identities, at most half full; grown by doubling.
struct Table {
    std::vector<Entry> slots = std::vector<Entry>(256);
    size_t used = 0;

    static size_t hash(const std::type_info* to, const std::type_info* from) {
        const auto a = reinterpret_cast<uintptr_t>(to), b = reinterpret_cast<uintptr_t>(from);
        // Aligned addresses leave the low bits of both products zero; the shift drops them before
        // slot() masks.
        return static_cast<size_t>((a * 0x9E3779B97F4A7C15u) ^ (b * 0xC2B2AE3D27D4EB4Fu)) >> 7;
    }
    Entry& slot(const std::type_info* to, const std::type_info* from) {
        const size_t mask = slots.size() - 1;
        size_t at = hash(to, from) & mask;
        // Ends because put() keeps at least half the slots empty.
        while (slots[at].to && (slots[at].to != to || slots[at].from != from))
            at = (at + 1) & mask;
        return slots[at];
    }
    void put(const std::type_info* to, const std::type_info* from, std::ptrdiff_t offset) {
        // 256 slots hold 128 pairs; the next put() doubles them and places the old entries again,
        // since the mask has changed.
        if ((used + 1) * 2 > slots.size()) {
            std::vector<Entry> old(slots.size() * 2);
            old.swap(slots);
            used = 0;
            for (const Entry& e : old)
                if (e.to) put(e.to, e.from, e.offset);
        }
        Entry& e = slot(to, from);
        if (!e.to) ++used;
        e = {to, from, offset};
    }
};

Table& table() {
    thread_local Table t;
    return t;
}
} // namespace

std::ptrdiff_t TypeCasts::find(const std::type_info& to, const std::type_info& from) {
    const Entry& e = table().slot(&to, &from);
    return e.to ? e.offset : kUnknown;
}

void TypeCasts::remember(const std::type_info& to, const std::type_info& from, std::ptrdiff_t offset) {
    table().put(&to, &from, offset);
}
