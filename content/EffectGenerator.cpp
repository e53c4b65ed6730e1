#include "content/EffectGenerator.h"

#include "content/ContentManifest.h"

PictureSet EffectGenerator::generateAll() {
    PictureSet out;
    return out;
}
