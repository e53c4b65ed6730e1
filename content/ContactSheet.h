#pragma once
#include "content/ContentTypes.h"

// One review picture per category: every piece on a grid with its name under it.
class ContactSheet {
public:
    static Image ofPictures(const std::string& title, const PictureSet& pictures);
    static Image ofClips(const std::string& title, const ClipSet& clips);
};
