#pragma once
#include "content/ChiptuneSequencer.h"
#include "content/ContentTypes.h"

namespace content {

// Composes the music: five rotation tracks (60–120 s each) and the gacha track, from fixed seeds.
// Each track has its own key, mode, tempo, chord progressions and band; the melody grows from a
// two-bar motif that is repeated, varied and brought home on every eight-bar phrase.
class MusicGenerator {
public:
    static ClipSet generateAll();
    static ChipSong compose(int track);
    static int trackCount();
};

} // namespace content
