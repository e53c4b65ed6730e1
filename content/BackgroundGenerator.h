#pragma once
#include "content/ContentTypes.h"

namespace content {

// The two stage backgrounds, portrait 270×480 pixel art (shown scaled up ×4 with nearest filtering):
// 0 a sunny meadow below a far castle, 1 moonlit ruins.
class BackgroundGenerator {
public:
    static PictureSet generateAll();
    static Image background(int index);
};

} // namespace content
