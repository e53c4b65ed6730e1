#pragma once
#include "content/ContentTypes.h"

class IconGenerator {
public:
    static PictureSet generateAll();
};
