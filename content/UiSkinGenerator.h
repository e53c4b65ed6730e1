#pragma once
#include "content/ContentTypes.h"

class UiSkinGenerator {
public:
    static PictureSet generateAll();
};
