#pragma once
#include "content/ContentTypes.h"

class SoundEffectGenerator {
public:
    static ClipSet generateAll();
};
