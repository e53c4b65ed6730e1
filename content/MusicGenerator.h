#pragma once
#include "content/ContentTypes.h"

class MusicGenerator {
public:
    static ClipSet generateAll();
};
