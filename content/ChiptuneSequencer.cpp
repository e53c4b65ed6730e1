/*
 * Turns a song into one mono loop of float samples. Each channel's notes are synthesised
 * additively into a scratch buffer, which then gets its echo and is scaled by its gain into the
 * mix; a final low-pass runs over the sum. Note tails, echo and filter state all wrap round the
 * buffer end, so the output length is exactly steps times samples_per_step.
 */
#include "content/ChiptuneSequencer.h"

#include <algorithm>
#include <cstdint>

#include "content/Trig.h"

namespace content {

namespace {

// Equal temperament around 69 = 440 Hz: twelve semitones double the frequency, so 81 gives 880.
// Fractional pitches work, which slide and vibrato rely on.
float noteFreq(float pitch) {
    return 440.0f * trig::pow2((pitch - 69.0f) / 12.0f);
}

// Adds to buf without clearing it, so overlapping notes sum. buf must not be empty, since its
// length is the modulus for wrapping.
void renderNote(const ChipInstrument& in, const ChipNote& n, int sps, std::vector<float>& buf) {
    const int len = static_cast<int>(buf.size());
    const float dt = 1.0f / ChiptuneSequencer::kRate;
    const int on = n.length * sps;
    const int total = on + static_cast<int>(in.release * ChiptuneSequencer::kRate);
    const int start = n.step * sps;
    float phase = 0, lp = 0, level = 0, noise = 0, noiseClock = 0;
    // Seeding from the step varies the noise between steps yet keeps every render repeatable.
    uint32_t lfsr = 0x7ACEu ^ static_cast<uint32_t>(n.step * 2654435761u);
    const float base = static_cast<float>(n.pitch);
    // The pitch is refreshed every 32 samples; the phase advances every sample.
    float freq = noteFreq(base);
    for (int i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) * dt;
        if ((i & 31) == 0) {
            float p = base + in.slide * t;
            if (in.vib_depth > 0 && t > in.vib_delay)
                p += in.vib_depth * trig::sinTurns((t - in.vib_delay) * in.vib_speed);
            // The floor of 12, about 16 Hz, stops a steep downward slide.
            freq = noteFreq(std::max(p, 12.0f));
        }
        // Envelope.
        float env;
        if (i < on) {
            if (t < in.attack)
                env = t / in.attack;
            else if (t < in.attack + in.decay)
                env = 1.0f - (1.0f - in.sustain) * (t - in.attack) / in.decay;
            else
                env = in.sustain;
            // Remembered so that a note released during attack or decay fades from the level it
            // had reached.
            level = env;
        } else {
            // With a zero release, total equals on, so this division is never reached.
            const float r = static_cast<float>(i - on) * dt / in.release;
            env = level * (1.0f - r) * (1.0f - r);
        }
        phase += freq * dt;
        if (phase >= 1.0f) phase -= static_cast<float>(static_cast<int>(phase));
        float v = 0;
        switch (in.wave) {
        case ChipInstrument::Wave::Pulse:
            // With duty 0.25, a quarter of the cycle is 0.75 and the rest -0.25, which averages
            // zero.
            v = phase < in.duty ? 1.0f - in.duty : -in.duty;
            break; // no DC
        case ChipInstrument::Wave::Triangle: {
            // Stepped like the old sound chips: sixteen levels.
            const float tri = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
            v = static_cast<float>(static_cast<int>((tri + 1.0f) * 7.5f + 0.5f)) / 7.5f - 1.0f;
            break;
        }
        case ChipInstrument::Wave::Saw:
            v = 0.6f * (1.0f - 2.0f * phase);
            break;
        case ChipInstrument::Wave::Sine:
            v = trig::sinTurns(phase);
            break;
        case ChipInstrument::Wave::Noise:
            noiseClock += freq * dt * 8.0f;
            // A high pitch can clock the register several times within one sample.
            while (noiseClock >= 1.0f) {
                noiseClock -= 1.0f;
                const uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1u;
                lfsr = (lfsr >> 1) | (bit << 14);
                noise = (lfsr & 1u) ? 0.5f : -0.5f;
            }
            v = noise;
            break;
        }
        if (in.lowpass < 1.0f) {
            lp += (v - lp) * in.lowpass;
            v = lp;
        }
        // Folded onto the start: the loop is seamless.
        buf[(start + i) % len] += v * env * in.volume * n.velocity;
    }
}

} // namespace

int ChiptuneSequencer::samplesPerStep(int bpm) {
    // A sixteenth lasts 15 / bpm seconds; adding half of bpm rounds to nearest, so 120 gives 5513.
    return (kRate * 15 + bpm / 2) / bpm;
}

std::vector<float> ChiptuneSequencer::render(const ChipSong& song) {
    const size_t len = static_cast<size_t>(song.steps) * song.samples_per_step;
    std::vector<float> mixbuf(len, 0.0f), chan(len);
    for (const ChipChannel& c : song.channels) {
        std::fill(chan.begin(), chan.end(), 0.0f);
        for (const ChipNote& n : c.notes)
            renderNote(c.instruments[n.instrument], n, song.samples_per_step, chan);
        if (c.echo > 0) {
            // A dotted-eighth echo, run round the loop twice so its tail wraps too.
            const size_t d = static_cast<size_t>(song.samples_per_step) * 3;
            std::vector<float> wet(len, 0.0f);
            // The first pass reads zeros for the opening d samples; the second finds the echoes
            // left at the loop's end.
            for (int pass = 0; pass < 2; ++pass)
                for (size_t i = 0; i < len; ++i)
                    wet[i] = c.echo * (chan[(i + len - d) % len] + wet[(i + len - d) % len]);
            for (size_t i = 0; i < len; ++i)
                chan[i] += wet[i];
        }
        for (size_t i = 0; i < len; ++i)
            mixbuf[i] += chan[i] * c.gain;
    }
    // A gentle low-pass takes the edge off the square waves' fizz. It runs round the loop twice, so
    // its state at the end matches the start.
    std::vector<float> out(len);
    float y = 0;
    // y carries over between passes, and the second overwrites the first's output.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < len; ++i) {
            y += (mixbuf[i] - y) * 0.6f;
            out[i] = y;
        }
    return out;
}

} // namespace content
