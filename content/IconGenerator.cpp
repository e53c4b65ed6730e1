#include "content/IconGenerator.h"

#include "content/ContentManifest.h"

PictureSet IconGenerator::generateAll() {
    PictureSet out;
    return out;
}
