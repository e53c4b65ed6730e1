#pragma once
#include "scene/SceneParts.h"

// The options window: the five display and power-saving switches, the music and sound volume sliders, the
// player's records, room for the share and privacy buttons, and (with --debug) the two test buttons.
class OptionsWindow {
public:
    // Where the share and privacy-policy buttons stand: a row of the window named "ExtraButtons", 740 × 110
    // canvas units (they are built in the menu bar and moved here).
    static constexpr const char* kExtraButtons = "ExtraButtons";

    // Needs the sound (SoundSetup) and the reincarnation show (ReincarnationShow) built first.
    static void build(SceneParts& p, bool debug);
};
