#pragma once
#include <cstdint>
#include <vector>

namespace content {

// The content generators' own random source: a SplitMix64 stream with explicit integer maths, so the
// pack comes out byte-identical on every machine and standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint32_t next();
    // Integer in [lo, hi); returns lo when the range is empty.
    int range(int lo, int hi);
    // Float in [0, 1), built from 24 random bits.
    float unit();
    // Float in [lo, hi).
    float range(float lo, float hi);
    bool chance(int percent) { return range(0, 100) < percent; }

    template <typename T> const T& pick(const std::vector<T>& v) {
        return v[range(0, static_cast<int>(v.size()))];
    }

    // A seed for a sub-stream, derived from a name and a number, so each asset has its own stream.
    static uint64_t seedFor(const char* name, int index);

private:
    uint64_t state_;
};

} // namespace content
