#pragma once
#include "content/ContentTypes.h"

namespace content {

// Paints the 64 monster pictures, all facing left: 48 regular ones (64×64; twelve families in four
// tiers, index = tier × 12 + family, so index 0 is the green slime of stage 1) and 16 bosses (96×96).
class MonsterGenerator {
public:
    static PictureSet generateAll();
    static Image monster(int index);
};

} // namespace content
