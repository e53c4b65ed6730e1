#pragma once
#include "content/ContentTypes.h"

class EffectGenerator {
public:
    static PictureSet generateAll();
};
