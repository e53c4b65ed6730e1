#pragma once
#include "content/ContentTypes.h"

// The game's own promotional creatives, made from its art: a banner strip (360×48), a full-screen card
// (240×400) and three scenes of the rewarded "video" (240×400 each).
class AdCreativeGenerator {
public:
    static content::PictureSet generateAll();
};
