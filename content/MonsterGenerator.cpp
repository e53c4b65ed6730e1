#include "content/MonsterGenerator.h"

#include "content/ContentManifest.h"

PictureSet MonsterGenerator::generateAll() {
    PictureSet out;
    return out;
}
