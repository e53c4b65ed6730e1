#pragma once
#include "content/ContentTypes.h"

class MonsterGenerator {
public:
    static PictureSet generateAll();
};
