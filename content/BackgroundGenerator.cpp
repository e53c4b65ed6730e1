#include "content/BackgroundGenerator.h"

#include "content/ContentManifest.h"

PictureSet BackgroundGenerator::generateAll() {
    PictureSet out;
    return out;
}
