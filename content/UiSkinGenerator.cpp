#include "content/UiSkinGenerator.h"

#include "content/ContentManifest.h"

PictureSet UiSkinGenerator::generateAll() {
    PictureSet out;
    return out;
}
