#pragma once
#include "content/ContentTypes.h"

class BackgroundGenerator {
public:
    static PictureSet generateAll();
};
