#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Writes 16-bit mono PCM WAV files (44.1 kHz unless told otherwise).
class WavWriter {
public:
    static bool write(const std::vector<int16_t>& samples, const std::string& path, int rate = 44100);
};

} // namespace content
