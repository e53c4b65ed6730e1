/*
 * Turns a table of styles into note lists and renders each one to an audio clip. compose() picks a
 * style, lets Composer::build() lay out its sections bar by bar and lengthens a short result;
 * generateAll() sends every song through the sequencer and evens out its level. Bass and harmony
 * are written one bar at a time, the melody two bars at a time, with each motif starting near the
 * degree where the last one ended. Time is counted in steps, 16 to a bar, and pitches stay scale
 * degrees until pitchOf() makes them MIDI notes.
 */
#include "content/MusicGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/AudioLevels.h"
#include "content/ContentManifest.h"
#include "content/Rng.h"

namespace content {

namespace {

using Wave = ChipInstrument::Wave;

// Semitones above the tonic for each degree. pitchOf() indexes these tables with 0 to 6, so a
// scale must have exactly seven entries.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
// The seventh degree is 11 here against 10 in kMinor, one semitone below the octave, which gives
// the chord on degree 4 its pull back to the tonic.
constexpr int kHarmonic[7] = {0, 2, 3, 5, 7, 8, 11};

// The enumerators select cases in addBass(), addDrums() and addHarmony(). Those switches have no
// default, so a new enumerator without a case of its own leaves its pattern silent.
enum class Bass { Drive, Pulse, Calm, Walk };
enum class Drums { Rock, March, Soft, Gallop, Roll };
enum class Harmony { Arp, Stab, Pad };

// The recipe for one track. styles() fills it by position, so moving or inserting a field means
// changing every entry of the table.
struct Style {
    // Names the clip and also goes into the seed of the motifs, so renaming a track can change its
    // melody.
    std::string name;
    int bpm;
    int root; // MIDI note of the tonic
    const int* scale;
    // Degrees count from 0, so 0 is the tonic chord and 4 the chord on the fifth. build() reads
    // list 1 for section B and list 0 for every other letter, and takes the bar number modulo 8 as
    // index.
    std::vector<std::vector<int>> progressions; // eight chord degrees per section kind
    std::string form;                           // I intro, A/B/C sections by progression
    // placeMotif() reads positions 0 to 31 of each string, so none may be shorter, and each needs
    // at least one x because the register check starts from the first placed note.
    std::vector<std::string> rhythms;           // 32-step motif rhythms: x onset, - hold, . rest
    Bass bass;
    Drums drums;
    Harmony harmony;
    ChipInstrument lead, pad;
    float leadEcho;
    uint64_t seed;
};

// Takes attack, decay, sustain and release in that order. Fields without a parameter, such as
// slide, keep their defaults; build() sets slide afterwards for the kick.
ChipInstrument inst(Wave w, float duty, float a, float d, float s, float r, float vol, float vib = 0) {
    ChipInstrument i;
    i.wave = w;
    i.duty = duty;
    i.attack = a;
    i.decay = d;
    i.sustain = s;
    i.release = r;
    i.volume = vol;
    i.vib_depth = vib;
    return i;
}

// The position in this list is the track number that compose() takes. The table is built anew on
// each call, so a caller must keep its copy alive while it refers to an entry.
std::vector<Style> styles() {
    return {
        {"Harbor_of_Dawn",
         112,
         62,
         kMajor,
         {{0, 4, 5, 3, 0, 4, 3, 4}, {3, 4, 2, 5, 3, 4, 0, 4}},
         "IAABAB",
         {"x-x-x-x-x---x-x-x-x-x-x-x-------", "x--x--x-x-x-x---x--x--x-x-------",
          "x-xxx-x-x-x-x---x-x-xxx-x-------"},
         Bass::Pulse,
         Drums::Rock,
         Harmony::Arp,
         inst(Wave::Pulse, 0.25f, 0.01f, 0.1f, 0.6f, 0.12f, 1.0f, 0.25f),
         inst(Wave::Pulse, 0.125f, 0.005f, 0.08f, 0.3f, 0.05f, 0.5f),
         0.25f,
         11},
        {"Whispering_Woods",
         92,
         64,
         kDorian,
         {{0, 3, 0, 3, 6, 3, 0, 4}, {5, 3, 0, 6, 5, 3, 4, 4}},
         "IAABA",
         {"x---x-x-x-------x---x-x-x-------", "x-----x-x---x---x-----x-x-------",
          "x---x---x-x-x---x---x---x-------"},
         Bass::Calm,
         Drums::Soft,
         Harmony::Arp,
         inst(Wave::Sine, 0.5f, 0.03f, 0.3f, 0.6f, 0.3f, 1.0f, 0.2f),
         inst(Wave::Pulse, 0.25f, 0.01f, 0.2f, 0.2f, 0.1f, 0.45f),
         0.4f,
         22},
        {"Ember_Road",
         144,
         57,
         kMinor,
         {{0, 5, 6, 0, 0, 5, 3, 4}, {5, 6, 0, 0, 5, 6, 4, 4}},
         "IAABABA",
         {"x-x-x-xxx-x-x---x-x-x-xxx-------", "x-xx-xx-x-x-x---x-xx-xx-x-x-----",
          "xxx-x-x-xxx-x---xxx-x-x-x-------"},
         Bass::Drive,
         Drums::Gallop,
         Harmony::Stab,
         inst(Wave::Pulse, 0.5f, 0.005f, 0.1f, 0.55f, 0.08f, 0.9f, 0.3f),
         inst(Wave::Pulse, 0.25f, 0.005f, 0.06f, 0.0f, 0.04f, 0.5f),
         0.2f,
         33},
        {"Starlit_Ruins",
         100,
         59,
         kHarmonic,
         {{0, 5, 3, 4, 0, 5, 1, 4}, {3, 0, 5, 4, 3, 0, 4, 4}},
         "IAABA",
         {"x-----x-x-x-x---x-----x-x-------", "x---x---x-----x-x---x---x-------",
          "x-x---x-x-x---x-x-x---x---------"},
         Bass::Calm,
         Drums::Soft,
         Harmony::Pad,
         inst(Wave::Pulse, 0.125f, 0.02f, 0.2f, 0.6f, 0.25f, 1.0f, 0.3f),
         inst(Wave::Triangle, 0.5f, 0.2f, 0.3f, 0.7f, 0.3f, 0.5f),
         0.35f,
         44},
        {"Festival_of_Wings",
         132,
         65,
         kMajor,
         {{0, 3, 4, 0, 5, 1, 4, 0}, {3, 4, 5, 2, 3, 4, 0, 0}},
         "IAABBA",
         {"x-x-x-x-xx-xx---x-x-x-x-x-x-----", "xx-xx-x-x-x-x---xx-xx-x-x-------",
          "x-x-xx-xx-x-x---x-x-xx-xx-------"},
         Bass::Walk,
         Drums::March,
         Harmony::Stab,
         inst(Wave::Pulse, 0.25f, 0.005f, 0.08f, 0.65f, 0.1f, 1.0f, 0.2f),
         inst(Wave::Pulse, 0.5f, 0.005f, 0.05f, 0.0f, 0.04f, 0.45f),
         0.2f,
         55},
        // The gacha: an ostinato that climbs, a drum roll building under it.
        {"gacha",
         128,
         57,
         kHarmonic,
         {{0, 0, 5, 5, 6, 6, 4, 4}, {0, 5, 3, 4, 0, 5, 4, 4}},
         "AABB",
         {"x-x-x-x-x-x-x-x-x---x---x---x---", "x---x---x---x---x-x-x-x-x-x-x-x-",
          "x-------x-------x-x-x-x-x-x-x-x-"},
         Bass::Drive,
         Drums::Roll,
         Harmony::Arp,
         inst(Wave::Pulse, 0.125f, 0.005f, 0.1f, 0.5f, 0.1f, 0.8f, 0.15f),
         inst(Wave::Pulse, 0.25f, 0.005f, 0.05f, 0.25f, 0.04f, 0.5f),
         0.3f,
         66},
    };
}

struct Composer {
    // Only a reference: the style has to outlive the composer.
    const Style& st;
    Rng rng;
    ChipSong song;
    int barSteps = 16;

    explicit Composer(const Style& s) : st(s), rng(Rng::seedFor("music", static_cast<int>(s.seed))) {}

    // Degrees may run below 0 or above 6; each group of seven is one octave. The negative branch
    // rounds down, where plain division would round towards zero. With root 62 in kMajor, degree 9
    // gives octave 1 and d 2, so 62 + 12 + 4 = 78; degree -1 gives octave -1 and d 6, so 62 - 12 +
    // 11 = 61.
    int pitchOf(int degree) const {
        const int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        const int d = degree - oct * 7;
        return st.root + 12 * oct + st.scale[d];
    }
    static bool isChordTone(int degree, int chord) {
        // The second modulo keeps the remainder in 0 to 6 when degree lies below chord. Remainders
        // 0, 2 and 4 are root, third and fifth in any octave.
        const int r = ((degree - chord) % 7 + 7) % 7;
        return r == 0 || r == 2 || r == 4;
    }
    // Tries the lower neighbour first, so a tie goes down: over chord 0, degree 3 becomes 2, while
    // degree 6 becomes 7 because 5 is no chord tone.
    static int nearestChordTone(int degree, int chord) {
        for (int d = 0; d < 4; ++d) {
            if (isChordTone(degree - d, chord)) return degree - d;
            if (isChordTone(degree + d, chord)) return degree + d;
        }
        return degree;
    }

    // A motif: degree offsets for each onset of a rhythm.
    std::vector<int> makeContour(const std::string& rhythm) {
        std::vector<int> c;
        // The first offset is 0, so the motif begins exactly on the degree that placeMotif()
        // picks. Each later one moves on from its predecessor, and the direction may flip before
        // the step is added.
        int cur = 0, dir = rng.chance(50) ? 1 : -1;
        for (char ch : rhythm) {
            if (ch != 'x') continue;
            c.push_back(cur);
            const int r = rng.range(0, 10);
            const int step = r < 5 ? 1 : r < 8 ? 2 : r < 9 ? 0 : 3;
            if (rng.chance(30)) dir = -dir;
            cur += dir * step;
            // Limits the wandering to four degrees below and six above the start, so that a motif
            // spans at most ten degrees before chord snapping.
            cur = std::clamp(cur, -4, 6);
        }
        return c;
    }

    // Writes two bars of melody from a rhythm and contour over two chords; returns the last degree.
    int placeMotif(ChipChannel& lead, ChipChannel* second, int bar, const std::string& rhythm,
                   const std::vector<int>& contour, const std::vector<int>& chords, int startDegree,
                   bool cadence) {
        // The motif starts on a chord tone close to where the previous one ended, which keeps the
        // join between two motifs smooth.
        const int first = nearestChordTone(startDegree, chords[0]);
        struct Placed {
            int step, len, degree;
        };
        std::vector<Placed> placed;
        int k = 0;
        for (int s = 0; s < 32; ++s) {
            if (rhythm[s] != 'x') continue;
            int len = 1;
            while (s + len < 32 && rhythm[s + len] == '-')
                ++len;
            // k advances once per x, so the contour must come from this same rhythm; a contour
            // made from a rhythm with fewer onsets would be read past its end.
            int deg = first + contour[k++];
            // Onsets on steps 0, 8, 16 and 24 are pulled to a tone of the chord sounding in their
            // own bar; the notes between them may be passing tones.
            if (s % 8 == 0) deg = nearestChordTone(deg, chords[s / 16]);
            placed.push_back({s, len, deg});
        }
        // Keep the whole motif in a singable register, moving it by octaves as one piece.
        int lo = placed[0].degree, hi = lo;
        for (const Placed& p : placed) {
            lo = std::min(lo, p.degree);
            hi = std::max(hi, p.degree);
        }
        int shift = 0;
        // Seven degrees are one octave. The motif drops while its top is over 28 semitones above
        // the tonic and its bottom would not fall below the tonic. The lower limit is applied
        // afterwards and so has the last word.
        while (pitchOf(hi + shift) > st.root + 28 && pitchOf(lo + shift - 7) >= st.root)
            shift -= 7;
        while (pitchOf(lo + shift) < st.root + 5)
            shift += 7;
        int last = first;
        for (Placed& p : placed)
            p.degree += shift;
        if (cadence) {
            // Close the phrase on the chord's root, held.
            const int near = nearestChordTone(placed.back().degree, chords[1]);
            // Steps down from the nearest chord tone to the root at or below it, then up an octave
            // if that is under degree 7. With chord 4 and a last note on 9, near is 8, home is 4
            // and the note becomes 11.
            const int home = near - ((near - chords[1]) % 7 + 7) % 7;
            placed.back().degree = home < 7 ? home + 7 : home;
        }
        for (const Placed& p : placed) {
            last = p.degree;
            lead.notes.push_back(
                {bar * 16 + p.step, p.len, pitchOf(last), p.step % 4 == 0 ? 1.0f : 0.85f, 0});
            // On a repeat a second voice follows a third below.
            if (second) second->notes.push_back({bar * 16 + p.step, p.len, pitchOf(last - 2), 0.8f, 1});
        }
        return last;
    }

    // Bass notes lie two octaves under the chord's pitches. nextChord matters only to the walking
    // pattern.
    void addBass(ChipChannel& bass, int bar, int chord, int nextChord) {
        const int root = pitchOf(chord) - 24, fifth = pitchOf(chord + 4) - 24,
                  third = pitchOf(chord + 2) - 24;
        const int b = bar * 16;
        switch (st.bass) {
        case Bass::Drive:
            for (int i = 0; i < 8; ++i)
                bass.notes.push_back({b + i * 2, 2, i == 7 ? root + 12 : root, 1.0f, 0});
            break;
        case Bass::Pulse:
            for (int i = 0; i < 4; ++i)
                bass.notes.push_back({b + i * 4, 3, i == 2 ? fifth : root, 1.0f, 0});
            bass.notes.push_back({b + 14, 2, root + 12, 0.8f, 0});
            break;
        case Bass::Calm:
            bass.notes.push_back({b, 7, root, 1.0f, 0});
            bass.notes.push_back({b + 8, 7, fifth, 0.9f, 0});
            break;
        case Bass::Walk: {
            const int next = pitchOf(nextChord) - 24;
            // The fourth beat lands one semitone from the next root, on the side the line comes
            // from. With root 41 and next 46 it plays 45; when both roots are equal it comes from
            // above.
            const int approach = next > root ? next - 1 : next + 1;
            const int notes[4] = {root, third, fifth, approach};
            for (int i = 0; i < 4; ++i)
                bass.notes.push_back({b + i * 4, 3, notes[i], 1.0f, 0});
            break;
        }
        }
    }

    void addHarmony(ChipChannel& pad, int bar, int chord) {
        const int b = bar * 16;
        // Root, third, fifth and the root an octave higher. The arpeggio uses all four, the stabs
        // and pads only the first three.
        const int tones[4] = {pitchOf(chord) - 12 + 12, pitchOf(chord + 2), pitchOf(chord + 4),
                              pitchOf(chord + 7)};
        switch (st.harmony) {
        case Harmony::Arp: {
            static const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int i = 0; i < 16; ++i)
                pad.notes.push_back({b + i, 1, tones[order[i % 8]], i % 4 == 0 ? 1.0f : 0.7f, 0});
            break;
        }
        case Harmony::Stab:
            for (int i = 0; i < 4; ++i)
                for (int t = 0; t < 3; ++t)
                    pad.notes.push_back({b + i * 4 + 2, 1, tones[t], 0.6f, 0});
            break;
        case Harmony::Pad:
            for (int t = 0; t < 3; ++t)
                pad.notes.push_back({b, 15, tones[t], 0.55f, 0});
            break;
        }
    }

    void addDrums(ChipChannel& kit, int bar, bool fill, float intensity) {
        const int b = bar * 16;
        // Instruments: 0 kick, 1 snare, 2 closed hat, 3 open hat.
        auto hit = [&](int s, int which, float vel) {
            // The last value picks the instrument, so kit.instruments in build() must keep the
            // order kick, snare, closed hat, open hat.
            kit.notes.push_back({b + s, 1, which == 0 ? 40 : which == 1 ? 64 : 100, vel, which});
        };
        switch (st.drums) {
        case Drums::Rock:
            for (int s : {0, 8, 10})
                hit(s, 0, 1.0f);
            for (int s : {4, 12})
                hit(s, 1, 0.9f);
            for (int s = 0; s < 16; s += 2)
                hit(s, 2, s % 4 ? 0.5f : 0.7f);
            break;
        case Drums::March:
            for (int s : {0, 4, 8, 12})
                hit(s, 0, 0.9f);
            for (int s : {4, 12, 14})
                hit(s, 1, s == 14 ? 0.5f : 0.9f);
            for (int s = 2; s < 16; s += 4)
                hit(s, 3, 0.5f);
            break;
        case Drums::Soft:
            hit(0, 0, 0.7f);
            hit(8, 2, 0.4f);
            hit(12, 1, 0.35f);
            for (int s = 2; s < 16; s += 4)
                hit(s, 2, 0.3f);
            break;
        case Drums::Gallop:
            for (int s : {0, 3, 6, 8, 11, 14})
                hit(s, 0, 0.95f);
            for (int s : {4, 12})
                hit(s, 1, 1.0f);
            for (int s = 0; s < 16; ++s)
                hit(s, 2, s % 2 ? 0.35f : 0.55f);
            break;
        case Drums::Roll: {
            hit(0, 0, 1.0f);
            hit(8, 0, 0.9f);
            // The roll thickens through a section. Over eight bars intensity grows by 1/8 a bar:
            // bars 1 to 4 hit every fourth step, bars 5 and 6 every second, bars 7 and 8 every
            // step.
            const int every = intensity > 0.75f ? 1 : intensity > 0.5f ? 2 : 4;
            for (int s = 0; s < 16; s += every)
                hit(s, 1, 0.3f + 0.6f * intensity * static_cast<float>(s) / 16.0f);
            break;
        }
        }
        // The fill is laid over the regular pattern, not put in its place, and grows louder from
        // 0.9 at step 8.
        if (fill)
            for (int s = 8; s < 16; ++s)
                hit(s, 1, 0.5f + 0.05f * static_cast<float>(s));
    }

    ChipSong build() {
        song.samples_per_step = ChiptuneSequencer::samplesPerStep(st.bpm);
        ChipChannel lead, pad, bass, kit;
        lead.instruments = {st.lead};
        lead.gain = 0.5f;
        lead.echo = st.leadEcho;
        pad.instruments = {st.pad};
        pad.gain = st.harmony == Harmony::Stab ? 0.22f : 0.28f;
        bass.instruments = {inst(Wave::Triangle, 0.5f, 0.005f, 0.05f, 0.8f, 0.05f, 1.0f)};
        bass.gain = 0.6f;
        ChipInstrument kick = inst(Wave::Sine, 0.5f, 0.001f, 0.12f, 0.0f, 0.02f, 1.2f);
        kick.slide = -90;
        ChipInstrument snare = inst(Wave::Noise, 0.5f, 0.001f, 0.12f, 0.0f, 0.03f, 0.8f);
        ChipInstrument hat = inst(Wave::Noise, 0.5f, 0.001f, 0.03f, 0.0f, 0.01f, 0.35f);
        ChipInstrument open = inst(Wave::Noise, 0.5f, 0.001f, 0.12f, 0.0f, 0.04f, 0.3f);
        kit.instruments = {kick, snare, hat, open};
        kit.gain = 0.45f;

        // Must be the second pad instrument: the harmony voice in placeMotif() writes into the pad
        // channel with instrument index 1.
        pad.instruments.push_back(inst(Wave::Pulse, 0.5f, 0.01f, 0.1f, 0.5f, 0.1f, 0.55f, 0.15f));
        int bar = 0, degree = 7;
        const int sections = static_cast<int>(st.form.size());
        int seen[128] = {};
        for (int si = 0; si < sections; ++si) {
            const char kind = st.form[si];
            // Counts each section letter, so the first A is played by the lead alone and later
            // ones gain the second voice.
            const bool repeat = seen[static_cast<unsigned char>(kind)]++ > 0;
            const bool intro = kind == 'I';
            const std::vector<int>& prog = st.progressions[kind == 'B' ? 1 : 0];
            const int bars = intro ? 4 : 8;
            // A fresh motif per section kind, fixed by the seed so repeats are recognisable.
            Rng motifRng(Rng::seedFor(st.name.c_str(), kind));
            // makeContour() draws from the member rng, so the motif generator is swapped in for
            // these draws and swapped out again below. The two rhythms are drawn before the two
            // contours; another order would give other tunes.
            std::swap(rng, motifRng);
            const std::string r1 = st.rhythms[rng.range(0, static_cast<int>(st.rhythms.size()))];
            const std::string r2 = st.rhythms[rng.range(0, static_cast<int>(st.rhythms.size()))];
            const std::vector<int> c1 = makeContour(r1), c2 = makeContour(r2);
            std::swap(rng, motifRng);
            for (int b = 0; b < bars; ++b) {
                // In the eighth bar next wraps round to the first chord of the same progression.
                const int chord = prog[b % 8], next = prog[(b + 1) % 8];
                addBass(bass, bar + b, chord, next);
                addHarmony(pad, bar + b, chord);
                const float intensity = static_cast<float>(b + 1) / static_cast<float>(bars);
                // The first two intro bars have no drums unless the style uses the roll, and only
                // the last bar of a full section gets a fill.
                if (!(intro && b < 2 && st.drums != Drums::Roll))
                    addDrums(kit, bar + b, b == bars - 1 && !intro, intensity);
                // One motif covers two bars. Bars 0, 2 and 4 use r1 and c1 with new starting
                // degrees; bar 6 switches to r2 and c2 and closes with the cadence. Each section
                // starts again from degree 7.
                if (!intro && b % 2 == 0) {
                    const bool second = (b / 2) % 2 == 1;
                    degree =
                        placeMotif(lead, repeat ? &pad : nullptr, bar + b, second && b == 6 ? r2 : r1,
                                   second && b == 6 ? c2 : c1, {chord, next}, b == 0 ? 7 : degree, b == 6);
                }
            }
            bar += bars;
        }
        song.steps = bar * 16;
        song.channels = {lead, pad, bass, kit};
        return song;
    }
};

} // namespace

int MusicGenerator::trackCount() {
    return static_cast<int>(styles().size());
}

// track indexes the table directly and has to lie between 0 and trackCount() - 1.
ChipSong MusicGenerator::compose(int track) {
    const std::vector<Style> all = styles();
    Composer c(all[track]);
    ChipSong s = c.build();
    // The rotation tracks run 60-120 s: repeat the form until the track is long enough.
    const int loopSteps = s.steps;
    const double seconds = static_cast<double>(s.steps) * s.samples_per_step / ChiptuneSequencer::kRate;
    // The quotient is cut to a whole number and one is added, so 45 seconds give 1 + 1 = 2 passes,
    // or 90 seconds.
    const int repeats = seconds < 60.0 ? static_cast<int>(60.0 / seconds) + 1 : 1;
    for (int r = 1; r < repeats; ++r)
        for (ChipChannel& ch : s.channels) {
            // The size is read before the loop because the loop appends to the same vector.
            const size_t n = ch.notes.size();
            for (size_t i = 0; i < n; ++i) {
                // Taken by value, since push_back may move the array and leave a reference
                // dangling.
                ChipNote copy = ch.notes[i];
                copy.step += loopSteps * r;
                ch.notes.push_back(copy);
            }
        }
    s.steps = loopSteps * repeats;
    return s;
}

ClipSet MusicGenerator::generateAll() {
    ClipSet out;
    const std::vector<Style> all = styles();
    for (int t = 0; t < static_cast<int>(all.size()); ++t)
        out.emplace_back("bgm/" + all[t].name,
                         AudioLevels::normalise(ChiptuneSequencer::render(compose(t)), 0));
    return out;
}

} // namespace content
