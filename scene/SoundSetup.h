#pragma once
#include "scene/SceneParts.h"

// Sound: the music rotation, the sound effects by index and the now-playing title.
class SoundSetup {
public:
    static void build(SceneParts& p);
};
