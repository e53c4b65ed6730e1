/*
 * Random numbers come from a 64-bit state stepped by multiply and add, and the range methods scale
 * its outputs to the caller's bounds. Queued values, while there are any, go first. One static
 * slot holds the current source.
 */
#include "platform/core/Random.h"

float RandomSource::range(float min, float max) {
    double u = static_cast<double>(nextU32()) / 4294967295.0; // [0, 1]
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int RandomSource::range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // The high half of the product stays below span: for min 2, max 5 and a draw of 2^31, (3 *
    // 2^31) >> 32 is 1, giving 3.
    uint64_t r = (static_cast<uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

void SeededRandom::reseed(uint64_t seed) {
    state_ = 0;
    // An odd increment gives the state its full 2^64 period.
    inc_ = (seed << 1u) | 1u;
    nextU32();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    nextU32();
}

uint32_t SeededRandom::nextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float ScriptedRandom::range(float min, float max) {
    if (floats_.empty()) return SeededRandom::range(min, max);
    float v = floats_.front();
    floats_.pop_front();
    return v;
}

int ScriptedRandom::range(int min, int max) {
    if (ints_.empty()) return SeededRandom::range(min, max);
    int v = ints_.front();
    ints_.pop_front();
    return v;
}

namespace {
std::unique_ptr<RandomSource>& slot() {
    static std::unique_ptr<RandomSource> s = std::make_unique<SeededRandom>(1);
    return s;
}
} // namespace

RandomSource& Random::source() {
    return *slot();
}

// Destroys the old source, so references obtained from source() dangle.
void Random::InitState(uint64_t seed) {
    slot() = std::make_unique<SeededRandom>(seed);
}

std::unique_ptr<RandomSource> Random::setSource(std::unique_ptr<RandomSource> s) {
    auto old = std::move(slot());
    slot() = s ? std::move(s) : std::make_unique<SeededRandom>(1);
    return old;
}
