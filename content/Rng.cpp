/*
 * Produces repeatable random numbers; the other draws are all built on next(), so each advances
 * the same state.
 */
#include "content/Rng.h"

namespace content {

uint32_t Rng::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

int Rng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Scales the draw by the span and keeps the upper 32 bits: 0x80000000 with span 6 gives 3.
    return lo + static_cast<int>((static_cast<uint64_t>(next()) * span) >> 32);
}

float Rng::unit() {
    // 24 bits fit a float exactly, so rounding cannot reach 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

float Rng::range(float lo, float hi) {
    return lo + (hi - lo) * unit();
}

uint64_t Rng::seedFor(const char* name, int index) {
    // FNV-1a over the name, then the index mixed in.
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char* p = name; *p; ++p) {
        h ^= static_cast<unsigned char>(*p);
        h *= 0x100000001B3ull;
    }
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(index)) * 0x9E3779B97F4A7C15ull;
    return h;
}

} // namespace content
