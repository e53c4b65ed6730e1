/*
 * Fades a float clip's ends, then scales it so its loudest remaining sample lands at kPeak of full
 * scale in 16 bits.
 */
#include "content/AudioLevels.h"

#include <algorithm>
#include <cmath>

namespace content {

std::vector<int16_t> AudioLevels::normalise(const std::vector<float>& in, int fadeSamples) {
    std::vector<float> x = in;
    const int n = static_cast<int>(x.size());
    // The first and last samples become 0; in a clip shorter than two fades the ramps overlap and
    // multiply.
    for (int i = 0; i < fadeSamples && i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fadeSamples);
        x[i] *= g;
        x[n - 1 - i] *= g;
    }
    float peak = 0;
    for (float v : x)
        peak = std::max(peak, std::abs(v));
    // Silent or empty input takes gain 0, avoiding a division by zero.
    const float gain = peak > 0 ? kPeak * 32767.0f / peak : 0;
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const float v = x[i] * gain;
        // Round half away from zero by hand: the same on every library.
        const int s = static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f);
        out[i] = static_cast<int16_t>(std::clamp(s, -32767, 32767));
    }
    return out;
}

} // namespace content
