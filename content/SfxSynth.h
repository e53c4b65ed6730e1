#pragma once
#include <cstdint>
#include <vector>

namespace content {

// One voice of the effect synth, in the manner of the classic sfxr tools: an oscillator with pitch
// slides, vibrato, arpeggio jump, duty sweep, a punchy envelope and simple low/high-pass filters.
struct SfxParams {
    enum class Wave { Square, Saw, Sine, Noise, Triangle };
    Wave wave = Wave::Square;
    float freq = 440;                                   // start pitch, Hz
    float freq_min = 20;                                // the slide stops here
    float slide = 0;                                    // octaves per second (negative falls)
    float slide_accel = 0;                              // change of slide, octaves per second per second
    float duty = 0.5f;                                  // square duty, 0..1
    float duty_sweep = 0;                               // per second
    float vib_depth = 0;                                // fraction of pitch
    float vib_speed = 0;                                // Hz
    float attack = 0.0f, sustain = 0.05f, decay = 0.2f; // seconds
    float punch = 0;                                    // extra loudness at the start of the sustain, 0..1
    float arp_mult = 1;                                 // pitch multiplier applied once...
    float arp_time = 0;                                 // ...this many seconds in (0 = never)
    float repeat = 0;        // restart the pitch every this many seconds (0 = never)
    float lowpass = 1;       // 0..1, 1 = open
    float lowpass_sweep = 0; // per second
    float highpass = 0;      // 0..1
    float gain = 1;
    float start = 0;   // seconds into the clip
    uint64_t seed = 1; // noise
};

class SfxSynth {
public:
    static constexpr int kRate = 44100;
    // Mixes the voices into one clip of floating-point samples.
    static std::vector<float> render(const std::vector<SfxParams>& voices);
};

} // namespace content
