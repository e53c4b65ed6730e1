/*
 * Synthesises each voice sample by sample and adds it to one shared buffer, which grows to fit the
 * voice that ends last. Each sample passes from pitch changes through the oscillator and filters
 * to the envelope. The sum is not limited, so loud voices together can exceed the range -1 to 1.
 */
#include "content/SfxSynth.h"

#include <algorithm>

#include "content/Rng.h"
#include "content/Trig.h"

namespace content {

namespace {

void renderVoice(const SfxParams& p, std::vector<float>& out) {
    const float dt = 1.0f / SfxSynth::kRate;
    const int start = static_cast<int>(p.start * SfxSynth::kRate);
    const float length = p.attack + p.sustain + p.decay;
    const int n = static_cast<int>(length * SfxSynth::kRate);
    // Only ever grows, which keeps the voices already mixed in.
    if (start + n > static_cast<int>(out.size())) out.resize(start + n, 0.0f);
    Rng rng(p.seed);
    float freq = p.freq, slide = p.slide, duty = p.duty, phase = 0, noise = 0, lp = 0, hpPrev = 0, hp = 0;
    float noisePhase = 0;
    bool arpDone = false;
    float repeatClock = 0;
    float cutoff = p.lowpass;
    // Per-sample multiplier for the slide; recomputed only when the slide changes.
    float slideMul = trig::pow2(slide * dt);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * dt;
        // Restarts pitch and slide, while the envelope and the oscillator phase run on.
        if (p.repeat > 0 && (repeatClock += dt) >= p.repeat) {
            repeatClock = 0;
            freq = p.freq;
            slide = p.slide;
            slideMul = trig::pow2(slide * dt);
            arpDone = false;
        }
        if (!arpDone && p.arp_time > 0 && t >= p.arp_time) {
            freq *= p.arp_mult;
            arpDone = true;
        }
        // Updating once in 64 samples saves a power per sample; the step is multiplied by 64 to
        // make up for it.
        if (p.slide_accel != 0 && (i & 63) == 0) {
            slide += p.slide_accel * dt * 64;
            slideMul = trig::pow2(slide * dt);
        }
        freq = std::max(p.freq_min, freq * slideMul);
        float f = freq;
        if (p.vib_depth > 0) f *= 1.0f + p.vib_depth * trig::sinTurns(t * p.vib_speed);
        duty = std::clamp(duty + p.duty_sweep * dt, 0.05f, 0.95f);
        phase += f * dt;
        // Drops all whole periods at once, since a high pitch can step over more than one.
        if (phase >= 1.0f) phase -= static_cast<float>(static_cast<int>(phase));
        float v = 0;
        switch (p.wave) {
        case SfxParams::Wave::Square:
            // The levels balance over a period: at duty 0.25, 0.75 for a quarter and -0.25 for the
            // rest.
            v = phase < duty ? 1.0f - duty : -duty;
            break; // no DC
        case SfxParams::Wave::Saw:
            v = 1.0f - 2.0f * phase;
            break;
        case SfxParams::Wave::Sine:
            v = trig::sinTurns(phase);
            break;
        case SfxParams::Wave::Triangle:
            v = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
            break;
        case SfxParams::Wave::Noise:
            // A new random level 32 times per period: the pitch colours the hiss.
            noisePhase += f * dt * 32.0f;
            if (noisePhase >= 1.0f) {
                noisePhase -= static_cast<float>(static_cast<int>(noisePhase));
                noise = rng.unit() * 2.0f - 1.0f;
            }
            v = noise;
            break;
        }
        // Filters.
        cutoff = std::clamp(cutoff + p.lowpass_sweep * dt, 0.001f, 1.0f);
        if (cutoff < 1.0f) {
            // One-pole filter: cutoff 0.5 moves a quarter of the way to the input each sample, and
            // 1 bypasses it.
            lp += (v - lp) * cutoff * cutoff;
            v = lp;
        }
        if (p.highpass > 0) {
            // Passes on changes in the input and lets a constant level die away.
            hp = (1.0f - p.highpass * p.highpass) * (hp + v - hpPrev);
            hpPrev = v;
            v = hp;
        }
        // Envelope: linear attack, punchy sustain, curved decay.
        float env;
        // A zero attack or sustain never enters its branch, so neither is divided by. Punch starts
        // the sustain at 1 + punch and fades to 1.
        if (t < p.attack)
            env = t / p.attack;
        else if (t < p.attack + p.sustain)
            env = 1.0f + p.punch * (1.0f - (t - p.attack) / p.sustain);
        else {
            // Squaring makes the fall quick at first: halfway through, the level is 0.25.
            const float d = 1.0f - (t - p.attack - p.sustain) / p.decay;
            env = d * d;
        }
        out[start + i] += v * env * p.gain;
    }
}

} // namespace

std::vector<float> SfxSynth::render(const std::vector<SfxParams>& voices) {
    std::vector<float> out;
    for (const SfxParams& p : voices)
        renderVoice(p, out);
    return out;
}

} // namespace content
