#pragma once
#include "content/ContentTypes.h"

namespace content {

// The battle and gacha effects as horizontal sprite strips (frame counts and sizes in the manifest):
// hit sparks, heal/buff/debuff, defeats, level-up, experience ball and diamond, the roulette box,
// the fairy and her gift, gacha capsules, promotion effects, result star, "new" badge, cut-in frame.
class EffectGenerator {
public:
    static PictureSet generateAll();
};

} // namespace content
