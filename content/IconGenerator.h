#pragma once
#include "content/ContentTypes.h"

namespace content {

// Roulette icons (attack, heal, buff, debuff for player and enemy) and the thirty item icons, 32×32.
class IconGenerator {
public:
    static PictureSet generateAll();
};

} // namespace content
