#pragma once
#include <cstdint>
#include <vector>

namespace content {

// Brings every clip and track to the same peak, just under full scale, and into 16-bit samples.
class AudioLevels {
public:
    // −1 dBFS.
    static constexpr float kPeak = 0.8913f;
    // fadeSamples: short ramps at both ends so a clip never starts or stops with a click (0 for loops).
    static std::vector<int16_t> normalise(const std::vector<float>& in, int fadeSamples);
};

} // namespace content
