#pragma once
#include "content/ContentTypes.h"

namespace content {

// One review picture per category: every piece on a grid with its name under it.
class ContactSheet {
public:
    // group > 1 shows that many consecutive pieces in one cell (the first on the left, the rest stacked
    // on its right), e.g. a character's three pictures.
    static Image ofPictures(const std::string& title, const PictureSet& pictures, int group = 1);
    static Image ofClips(const std::string& title, const ClipSet& clips);
};

} // namespace content
