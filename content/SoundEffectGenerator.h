#pragma once
#include "content/ContentTypes.h"
#include "content/SfxSynth.h"

namespace content {

// The 38 sound-effect clips, se_00 … se_37, each built from a few synth voices to fit its moment:
// hits, the monster's blow, heals and level-ups, defeats, the skill, and the rising steps of the gacha.
class SoundEffectGenerator {
public:
    static ClipSet generateAll();
    static std::vector<SfxParams> voices(int index);
};

} // namespace content
