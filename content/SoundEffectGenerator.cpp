/*
 * Turns a clip index into a list of synth voices, and that list into a named, levelled clip.
 * voices() picks a recipe in one switch, builds it from small helpers that fill SfxParams by
 * value, and gives the finished list its noise seeds at the end. generateAll() walks the indices
 * in order and passes each list through SfxSynth::render and AudioLevels::normalise before storing
 * the result under its manifest name. No state is kept between calls, so the order in which clips
 * are built does not affect their recipes.
 */
#include "content/SoundEffectGenerator.h"

#include "content/AudioLevels.h"
#include "content/ContentManifest.h"

namespace content {

namespace {

using W = SfxParams::Wave;

// Fills the five values the recipes start from; the other fields keep the SfxParams defaults, so a
// plain voice starts at once, without attack, slide or vibrato. Mind the order sustain, decay,
// gain: all three are floats, so a swapped pair still compiles.
SfxParams v(W wave, float freq, float sustain, float decay, float gain = 1.0f) {
    SfxParams p;
    p.wave = wave;
    p.freq = freq;
    p.sustain = sustain;
    p.decay = decay;
    p.gain = gain;
    return p;
}

// Takes the voice by value, lets f change that copy and returns it, so a voice with extra settings
// can be written as one expression inside a braced list. f runs before the function returns, which
// is why the lambdas below may capture locals by reference.
template <typename F> SfxParams with(SfxParams p, F&& f) {
    f(p);
    return p;
}

// A note of a bright bell: sine with a square shimmer an octave up.
std::vector<SfxParams> bell(float freq, float start, float len, float gain) {
    // Both partials must share the same start or the bell splits in two. The upper one is quieter
    // and shorter, so the strike is bright and the tail is nearly pure: bell(1568, 0, 0.25, 0.6)
    // gives a sine of 1568 Hz at gain 0.6 and a square of 3136 Hz at gain 0.15 that decays in 0.15
    // s.
    return {with(v(W::Sine, freq, 0.01f, len, gain), [&](SfxParams& p) { p.start = start; }),
            with(v(W::Square, freq * 2, 0.005f, len * 0.6f, gain * 0.25f), [&](SfxParams& p) {
                p.start = start;
                p.duty = 0.25f;
                p.lowpass = 0.6f;
            })};
}

// Adds b behind the voices already in a. The position matters, because the seeds are handed out by
// index once the list is complete. The two vectors must be different objects, as insert may not
// take its range from the vector it grows.
void append(std::vector<SfxParams>& a, const std::vector<SfxParams>& b) {
    a.insert(a.end(), b.begin(), b.end());
}

} // namespace

// Builds the recipe for clip i in s; each case fills the list and breaks to the seeding loop
// below. Cases that start with append rely on s being empty here, while an assignment to s has to
// come before any append, since it replaces the whole list.
std::vector<SfxParams> SoundEffectGenerator::voices(int i) {
    std::vector<SfxParams> s;
    switch (i) {
    case 0: // button
        // The pitch jumps once from 880 to 1320 Hz, a fifth up, at 0.025 s. The sustain ends at
        // 0.02 s, so the higher note is heard in the decay.
        s = {with(v(W::Square, 880, 0.02f, 0.05f), [](SfxParams& p) {
            p.duty = 0.25f;
            p.arp_mult = 1.5f;
            p.arp_time = 0.025f;
        })};
        break;
    case 1: // cancel
        // The counterpart of the button: the jump goes down a fourth, from 660 to 495 Hz, which
        // sets backing out apart from confirming.
        s = {with(v(W::Square, 660, 0.02f, 0.07f), [](SfxParams& p) {
            p.duty = 0.25f;
            p.arp_mult = 0.75f;
            p.arp_time = 0.03f;
        })};
        break;
    case 2: // window opens
        // The low-pass opens as the noise climbs: 0.4 plus 2 per second gives 0.94 at the end of
        // the 0.27 s voice, so it brightens right up to its last moment.
        s = {with(v(W::Noise, 900, 0.05f, 0.18f, 0.5f),
                  [](SfxParams& p) {
                      p.slide = 3;
                      p.lowpass = 0.4f;
                      p.lowpass_sweep = 2;
                      p.attack = 0.04f;
                  }),
             with(v(W::Sine, 520, 0.03f, 0.12f, 0.5f), [](SfxParams& p) { p.slide = 2; })};
        break;
    case 3: // gacha: the first promotion, a bright impact over a shimmer
        // Attack-free noise with punch makes the impact. Its low-pass closes from 0.5 at 0.6 per
        // second and is down to 0.05 when the voice ends at 0.75 s, so the hiss darkens and leaves
        // room for the bells.
        s = {with(v(W::Noise, 120, 0.05f, 0.7f),
                  [](SfxParams& p) {
                      p.slide = -1;
                      p.punch = 0.6f;
                      p.lowpass = 0.5f;
                      p.lowpass_sweep = -0.6f;
                  }),
             with(v(W::Sine, 110, 0.05f, 0.6f, 0.9f), [](SfxParams& p) { p.slide = -1.5f; })};
        // The bells wait 0.05 and 0.12 s so that the impact is heard first. They stand a fifth
        // apart and ring on past the noise, to about 0.96 s.
        append(s, bell(1318.5f, 0.05f, 0.9f, 0.5f));
        append(s, bell(1975.5f, 0.12f, 0.8f, 0.35f));
        break;
    case 4: // reincarnation button: a glassy rising sweep
        // Sine and square start an octave apart with the same slide and attack, so they stay an
        // octave apart as they climb; change one slide and the interval drifts. Over 1.3 s the
        // sine rises about 2.1 octaves, from 440 Hz to near 1860 Hz.
        s = {with(v(W::Sine, 440, 0.3f, 0.9f, 0.7f),
                  [](SfxParams& p) {
                      p.slide = 1.6f;
                      p.vib_depth = 0.02f;
                      p.vib_speed = 7;
                      p.attack = 0.1f;
                  }),
             with(v(W::Square, 880, 0.3f, 0.8f, 0.25f),
                  [](SfxParams& p) {
                      p.slide = 1.6f;
                      p.duty = 0.125f;
                      p.attack = 0.1f;
                      p.lowpass = 0.5f;
                  }),
             with(v(W::Noise, 3000, 0.2f, 0.9f, 0.2f), [](SfxParams& p) {
                 p.highpass = 0.6f;
                 p.attack = 0.3f;
             })};
        break;
    case 5: // diamond get
        // Two bells a fourth apart, the second 0.07 s later while the first still rings, so they
        // merge into one rising figure.
        append(s, bell(1568, 0, 0.25f, 0.6f));
        append(s, bell(2093, 0.07f, 0.35f, 0.6f));
        break;
    case 6: // cursor tick
        // Sustain and decay together last 0.04 s, short enough to keep quick cursor moves from
        // running into one another.
        s = {with(v(W::Square, 1200, 0.01f, 0.03f), [](SfxParams& p) { p.duty = 0.5f; })};
        break;
    case 7: // denied
        // The fast vibrato makes the buzz: a depth of 0.08 on 150 Hz is 12 Hz of swing, 30 times a
        // second, heard more as roughness than as wobble.
        s = {with(v(W::Saw, 150, 0.12f, 0.1f), [](SfxParams& p) {
            p.lowpass = 0.5f;
            p.vib_depth = 0.08f;
            p.vib_speed = 30;
        })};
        break;
    case 8: // boss defeated: a long blast with a falling roar
        // The low-pass is timed to the length of the blast: 0.6 falling by 0.35 per second leaves
        // 0.04 after 1.6 s. A longer decay needs a slower sweep, or the tail is muffled early.
        s = {with(v(W::Noise, 90, 0.2f, 1.4f),
                  [](SfxParams& p) {
                      p.punch = 0.8f;
                      p.slide = -0.4f;
                      p.lowpass = 0.6f;
                      p.lowpass_sweep = -0.35f;
                  }),
             with(v(W::Triangle, 80, 0.2f, 1.2f, 1.0f),
                  [](SfxParams& p) {
                      p.slide = -0.8f;
                      p.freq_min = 30;
                  }),
             with(v(W::Noise, 400, 0.1f, 0.9f, 0.5f), [](SfxParams& p) {
                 // This layer enters a quarter second late and restarts its pitch every 0.12 s. In
                 // each stretch it falls 0.24 octaves, from 400 to about 339 Hz, which turns one
                 // noise voice into a string of after-blasts.
                 p.start = 0.25f;
                 p.repeat = 0.12f;
                 p.slide = -2;
             })};
        break;
    case 9: // item pick
        // Doubling the pitch at 0.05 s lifts 660 to 1320 Hz, an octave, in the middle of the 0.13
        // s voice.
        s = {with(v(W::Square, 660, 0.03f, 0.1f), [](SfxParams& p) {
            p.duty = 0.25f;
            p.arp_mult = 2;
            p.arp_time = 0.05f;
        })};
        break;
    case 10: // toggle on
        // At 4 octaves per second for 0.07 s the tone rises 0.28 octaves, from 700 to about 850
        // Hz. Toggle off mirrors this from 900 down to about 741 Hz, so keep the two slides
        // opposite in sign.
        s = {with(v(W::Square, 700, 0.02f, 0.05f), [](SfxParams& p) {
            p.duty = 0.125f;
            p.slide = 4;
        })};
        break;
    case 11: // toggle off
        s = {with(v(W::Square, 900, 0.02f, 0.05f), [](SfxParams& p) {
            p.duty = 0.125f;
            p.slide = -4;
        })};
        break;
    case 12: // window closes
        // The opening sound turned round: pitch and low-pass fall where they rose there. The
        // low-pass goes from 0.5 to 0.1 over the 0.2 s of noise.
        s = {with(v(W::Noise, 1400, 0.04f, 0.16f, 0.5f),
                  [](SfxParams& p) {
                      p.slide = -3;
                      p.lowpass = 0.5f;
                      p.lowpass_sweep = -2;
                  }),
             with(v(W::Sine, 700, 0.03f, 0.1f, 0.5f), [](SfxParams& p) { p.slide = -2; })};
        break;
    case 13: // fairy: a twinkling run
        // The factors are root, major third, fifth, octave and the third above it, so the run
        // climbs a major chord from 1046.5 to about 2637 Hz. Bells start 0.06 s apart but ring for
        // about 0.3 s, so neighbours overlap.
        for (int k = 0; k < 5; ++k)
            append(s, bell(1046.5f * (k == 0   ? 1.0f
                                      : k == 1 ? 1.26f
                                      : k == 2 ? 1.5f
                                      : k == 3 ? 2.0f
                                               : 2.52f),
                           k * 0.06f, 0.3f, 0.5f));
        break;
    case 14: // a soul's attack: a light magic zap
        // The steep slide makes the zap: 5 octaves per second over 0.14 s drops the square from
        // 1400 to about 860 Hz. The short noise adds a click at the front.
        s = {with(v(W::Square, 1400, 0.02f, 0.12f, 0.7f),
                  [](SfxParams& p) {
                      p.duty = 0.25f;
                      p.slide = -5;
                      p.lowpass = 0.7f;
                  }),
             with(v(W::Noise, 5000, 0.01f, 0.06f, 0.3f), [](SfxParams& p) { p.highpass = 0.5f; })};
        break;
    case 15: // the hero's hit: a short swish into a firm, warm impact (it is heard very often)
        s = {with(v(W::Noise, 1800, 0.01f, 0.07f, 0.45f),
                  [](SfxParams& p) {
                      p.slide = -3;
                      p.lowpass = 0.55f;
                  }),
             with(v(W::Square, 260, 0.01f, 0.1f, 0.8f),
                  [](SfxParams& p) {
                      p.slide = -5;
                      p.punch = 0.6f;
                      // Both impact voices start 0.012 s in, so the swish is heard alone for a
                      // moment. Move the two starts together, or the thump splits into two.
                      p.start = 0.012f;
                      p.lowpass = 0.5f;
                  }),
             with(v(W::Triangle, 140, 0.01f, 0.09f, 0.9f), [](SfxParams& p) {
                 p.slide = -4;
                 p.start = 0.012f;
             })};
        break;
    case 16: // the monster's blow: heavy and dull
        // The noise stays dull behind a low-pass of 0.35, while the triangle falls 0.75 octaves in
        // 0.25 s, from 120 to about 71 Hz, and supplies the weight.
        s = {with(v(W::Noise, 160, 0.03f, 0.25f),
                  [](SfxParams& p) {
                      p.lowpass = 0.35f;
                      p.punch = 0.7f;
                      p.slide = -1;
                  }),
             with(v(W::Triangle, 120, 0.03f, 0.22f), [](SfxParams& p) {
                 p.slide = -3;
                 p.freq_min = 40;
             })};
        break;
    case 17: // hero hurt
        // Fall and shake are combined: the pitch drops 0.66 octaves in 0.22 s while the vibrato
        // swings it by a tenth, 25 times a second.
        s = {with(v(W::Square, 420, 0.04f, 0.18f, 0.8f), [](SfxParams& p) {
            p.slide = -3;
            p.duty = 0.3f;
            p.vib_depth = 0.1f;
            p.vib_speed = 25;
        })};
        break;
    case 18: // a diamond lands
        append(s, bell(2637, 0, 0.12f, 0.5f));
        break;
    case 19: // gacha: the effect settles and the light opens
        // The low-pass opens from 0.3 at 1.2 per second and is fully open after about 0.58 s. The
        // bell enters at 0.35 s, during that opening.
        s = {with(v(W::Noise, 600, 0.15f, 0.7f, 0.5f),
                  [](SfxParams& p) {
                      p.slide = 2;
                      p.lowpass = 0.3f;
                      p.lowpass_sweep = 1.2f;
                      p.attack = 0.1f;
                  }),
             with(v(W::Sine, 330, 0.2f, 0.8f, 0.6f), [](SfxParams& p) {
                 p.slide = 1;
                 p.attack = 0.05f;
             })};
        append(s, bell(1760, 0.35f, 0.8f, 0.4f));
        break;
    case 20: // gacha window closes: a soft falling chime
        // The notes fall by an octave in all, and their decays grow from 0.5 to 0.9 s, so the
        // lowest one is left ringing until about 1.15 s.
        append(s, bell(1568, 0, 0.5f, 0.5f));
        append(s, bell(1174.7f, 0.12f, 0.6f, 0.5f));
        append(s, bell(784, 0.24f, 0.9f, 0.5f));
        break;
    case 21: // gacha result: the fade to white swells up
        // Attack, sustain and decay add up to 1.4 s in both voices, so noise and tone end together
        // although their swells differ. Keep the sums equal when changing one.
        s = {with(v(W::Noise, 2000, 0.5f, 0.5f, 0.4f),
                  [](SfxParams& p) {
                      p.attack = 0.4f;
                      p.highpass = 0.4f;
                      p.slide = 1;
                  }),
             with(v(W::Square, 523.25f, 0.6f, 0.5f, 0.35f), [](SfxParams& p) {
                 p.attack = 0.3f;
                 p.duty = 0.125f;
                 p.slide = 1;
                 p.lowpass = 0.5f;
             })};
        break;
    case 22: // gacha: the capsule pops up
        // Square and sine both leap upwards, at 5 and 4 octaves per second; the square gets from
        // 400 to about 746 Hz in 0.18 s.
        s = {with(v(W::Square, 400, 0.03f, 0.15f),
                  [](SfxParams& p) {
                      p.slide = 5;
                      p.duty = 0.5f;
                      p.lowpass = 0.6f;
                  }),
             with(v(W::Sine, 200, 0.02f, 0.12f, 0.8f), [](SfxParams& p) { p.slide = 4; })};
        break;
    case 23: // critical hit
        s = {with(v(W::Noise, 1800, 0.03f, 0.2f),
                  [](SfxParams& p) {
                      p.punch = 1.0f;
                      p.slide = -2;
                  }),
             with(v(W::Square, 800, 0.02f, 0.2f, 0.6f), [](SfxParams& p) {
                 p.slide = -5;
                 p.duty = 0.25f;
             })};
        break;
    case 24: // the skill blast
        s = {with(v(W::Noise, 140, 0.15f, 1.0f),
                  [](SfxParams& p) {
                      p.punch = 1.0f;
                      p.slide = -0.5f;
                      p.lowpass = 0.7f;
                      p.lowpass_sweep = -0.5f;
                  }),
             with(v(W::Triangle, 100, 0.1f, 0.8f),
                  [](SfxParams& p) {
                      p.slide = -1.5f;
                      p.freq_min = 30;
                  }),
             with(v(W::Square, 1200, 0.02f, 0.4f, 0.4f), [](SfxParams& p) {
                 p.slide = -3;
                 p.duty = 0.125f;
             })};
        break;
    case 25: // gacha: the second promotion, bigger and higher
        // Built like the first promotion, but with noise of 1.2 s in place of 0.75 s, full punch
        // and three bells. The bells keep the same 0.05 s delay and 0.07 s spacing, so the two
        // steps sound related.
        s = {with(v(W::Noise, 100, 0.1f, 1.1f),
                  [](SfxParams& p) {
                      p.punch = 1.0f;
                      p.slide = -0.8f;
                      p.lowpass = 0.6f;
                      p.lowpass_sweep = -0.4f;
                  }),
             with(v(W::Triangle, 82, 0.1f, 1.0f), [](SfxParams& p) {
                 p.slide = -1;
                 p.freq_min = 30;
             })};
        append(s, bell(1568, 0.05f, 1.0f, 0.5f));
        append(s, bell(2093, 0.12f, 1.0f, 0.45f));
        append(s, bell(2637, 0.19f, 1.1f, 0.4f));
        break;
    case 26: // experience arrives
        s = {with(v(W::Square, 1700, 0.01f, 0.04f, 0.6f), [](SfxParams& p) {
            p.duty = 0.25f;
            p.slide = 2;
        })};
        break;
    case 27: // gacha: the reveal, a rising sparkle sweep
        s = {with(v(W::Square, 392, 0.9f, 0.6f, 0.5f),
                  [](SfxParams& p) {
                      p.duty = 0.125f;
                      p.slide = 1.4f;
                      p.vib_depth = 0.01f;
                      p.vib_speed = 12;
                      p.lowpass = 0.6f;
                  }),
             with(v(W::Noise, 4000, 0.9f, 0.5f, 0.25f), [](SfxParams& p) {
                 p.highpass = 0.6f;
                 p.attack = 0.6f;
             })};
        // Six bells climb in equal steps of about 262 Hz, from 1046.5 to about 2355 Hz. The last
        // starts at 1.1 s and ends near 1.36 s, within the 1.5 s of the square sweep.
        for (int k = 0; k < 6; ++k)
            append(s, bell(1046.5f * (1.0f + k * 0.25f), 0.2f + k * 0.18f, 0.25f, 0.3f));
        break;
    case 28: // sparkle
        append(s, bell(3136, 0, 0.15f, 0.5f));
        append(s, bell(3951, 0.04f, 0.2f, 0.4f));
        break;
    case 29: // a result star
        append(s, bell(1760, 0, 0.45f, 0.7f));
        append(s, bell(2637, 0.02f, 0.35f, 0.3f));
        break;
    case 30: // the result picture bursts into afterimages
        // The three bells share a start of 0, so they sound as one major chord together with the
        // burst instead of as a run.
        s = {with(v(W::Noise, 3000, 0.05f, 0.7f, 0.45f), [](SfxParams& p) {
            p.highpass = 0.5f;
            p.punch = 0.6f;
        })};
        append(s, bell(1318.5f, 0, 0.9f, 0.5f));
        append(s, bell(1661.2f, 0.0f, 0.9f, 0.4f));
        append(s, bell(1975.5f, 0.0f, 0.9f, 0.4f));
        break;
    case 31: // an ordinary monster vanishes: a poof
        s = {with(v(W::Noise, 800, 0.03f, 0.35f),
                  [](SfxParams& p) {
                      p.slide = -2;
                      p.lowpass = 0.5f;
                      p.lowpass_sweep = -0.8f;
                  }),
             with(v(W::Square, 600, 0.02f, 0.25f, 0.4f), [](SfxParams& p) {
                 p.slide = -3;
                 p.duty = 0.25f;
             })};
        break;
    case 32: // a boss crumbles away
        // The pitch restarts every 0.09 s after falling 0.27 octaves, from 200 to about 166 Hz.
        // That makes about 20 separate crumbling knocks in 1.8 s.
        s = {with(v(W::Noise, 200, 0.6f, 1.2f),
                  [](SfxParams& p) {
                      p.repeat = 0.09f;
                      p.slide = -3;
                      p.lowpass = 0.5f;
                      p.lowpass_sweep = -0.3f;
                  }),
             with(v(W::Triangle, 70, 0.6f, 1.0f, 0.8f), [](SfxParams& p) {
                 p.vib_depth = 0.2f;
                 p.vib_speed = 9;
                 p.freq_min = 30;
                 p.slide = -0.4f;
             })};
        break;
    case 33: // heal and level-up: a happy rising arpeggio
        for (int k = 0; k < 4; ++k) {
            // The loop bound and this table must change together. The notes start 0.07 s apart,
            // and the closing bell at 0.28 s falls on the next step of that rhythm, an octave
            // above the last note.
            static const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
            s.push_back(with(v(W::Square, notes[k], 0.04f, 0.25f, 0.55f), [&](SfxParams& p) {
                p.duty = 0.25f;
                p.start = k * 0.07f;
                p.vib_depth = 0.01f;
                p.vib_speed = 8;
            }));
        }
        append(s, bell(2093, 0.28f, 0.5f, 0.35f));
        break;
    case 34: // buff
        // The repeat makes the pulse: the pitch climbs 0.3 octaves, from 300 to about 369 Hz, and
        // jumps back every 0.12 s.
        s = {with(v(W::Square, 300, 0.25f, 0.25f, 0.6f), [](SfxParams& p) {
            p.slide = 2.5f;
            p.duty = 0.3f;
            p.duty_sweep = -0.6f;
            p.repeat = 0.12f;
        })};
        break;
    case 35: // the skill button: a charge-up
        // Saw and square keep their octave because the slides match. The saw's low-pass is fully
        // open after about 0.58 s of its 0.8 s, so the charge grows brighter as well as higher.
        s = {with(v(W::Saw, 180, 0.45f, 0.3f, 0.5f),
                  [](SfxParams& p) {
                      p.slide = 2.2f;
                      p.lowpass = 0.3f;
                      p.lowpass_sweep = 1.2f;
                      p.attack = 0.05f;
                  }),
             with(v(W::Square, 360, 0.45f, 0.3f, 0.3f), [](SfxParams& p) {
                 p.slide = 2.2f;
                 p.duty = 0.125f;
                 p.vib_depth = 0.03f;
                 p.vib_speed = 16;
             })};
        break;
    case 36: // debuff: a falling warble
        // Over its 0.5 s the tone falls a whole octave, from 600 to 300 Hz, around which the
        // vibrato swings.
        s = {with(v(W::Square, 600, 0.2f, 0.3f, 0.6f), [](SfxParams& p) {
            p.slide = -2;
            p.duty = 0.4f;
            p.vib_depth = 0.12f;
            p.vib_speed = 14;
            p.lowpass = 0.6f;
        })};
        break;
    case 37: // gacha: a deep gong before the capsule
    // An index without a case of its own gets the gong, so the list is not left empty. A clip
    // added to the manifest sounds like clip 37 until it has a case here.
    default:
        s = {with(v(W::Sine, 98, 0.05f, 1.6f),
                  [](SfxParams& p) {
                      p.vib_depth = 0.004f;
                      p.vib_speed = 5;
                  }),
             with(v(W::Sine, 262, 0.02f, 1.1f, 0.35f), [](SfxParams&) {}),
             with(v(W::Noise, 300, 0.02f, 0.25f, 0.5f), [](SfxParams& p) { p.lowpass = 0.3f; })};
        break;
    }
    // Replaces the default seed, which would be the same for all voices. Clip 3, voice 2 gets 3 *
    // 131 + 2 + 1 = 396. Seeds stay distinct across clips as long as a clip has at most 131
    // voices, and they depend on position, so reordering voices changes their noise.
    for (size_t k = 0; k < s.size(); ++k)
        s[k].seed = static_cast<uint64_t>(i) * 131 + k + 1;
    return s;
}

// Clips come out in index order, and the same index picks both name and recipe, so the manifest
// and the switch in voices() have to agree on the numbering.
ClipSet SoundEffectGenerator::generateAll() {
    ClipSet out;
    for (int i = 0; i < ContentManifest::kSoundEffects; ++i)
        out.emplace_back(ContentManifest::soundEffect(i),
                         AudioLevels::normalise(SfxSynth::render(voices(i)), 64));
    return out;
}

} // namespace content
