#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Writes 16-bit mono samples as an Ogg Vorbis file (libvorbis, variable bit rate). Music is kept this
// way: a tenth of the size of PCM, and the game streams it instead of decoding it whole. The encoder
// is deterministic, so the same samples and library give the same bytes.
class OggWriter {
public:
    static constexpr float kQuality = 0.2f; // about 60 kbit/s mono: chiptunes sound as they were made
    static bool write(const std::vector<int16_t>& samples, const std::string& path, int rate = 44100,
                      float quality = kQuality);
};

} // namespace content
