#pragma once
#include <vector>

namespace content {

// A small chiptune sequencer: channels of notes on a sixteenth-note grid, each channel with its
// instruments (pulse, triangle, saw, sine or noise with an ADSR envelope, vibrato and pitch slide).
// The song is rendered as one seamless loop: what rings past the end is folded back onto the start.
struct ChipInstrument {
    enum class Wave { Pulse, Triangle, Saw, Sine, Noise };
    Wave wave = Wave::Pulse;
    float duty = 0.5f;
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.08f; // seconds, level 0..1
    float volume = 1.0f;
    float vib_depth = 0, vib_speed = 5, vib_delay = 0.15f; // semitones, Hz, seconds
    float slide = 0;                                       // semitones per second (drums fall fast)
    float lowpass = 1;                                     // 0..1, 1 = open
};

struct ChipNote {
    int step = 0;   // start, in sixteenths
    int length = 1; // in sixteenths
    int pitch = 60; // MIDI note number
    float velocity = 1.0f;
    int instrument = 0; // index into the channel's instruments
};

struct ChipChannel {
    std::vector<ChipInstrument> instruments;
    std::vector<ChipNote> notes;
    float gain = 1.0f;
    float echo = 0; // feedback of a dotted-eighth echo, 0 = none
};

struct ChipSong {
    int samples_per_step = 5512; // a sixteenth note
    int steps = 256;
    std::vector<ChipChannel> channels;
};

class ChiptuneSequencer {
public:
    static constexpr int kRate = 44100;
    static std::vector<float> render(const ChipSong& song);
    // Samples per sixteenth for a tempo, rounded so every bar has a whole number of samples.
    static int samplesPerStep(int bpm);
};

} // namespace content
