#pragma once
#include "scene/SceneParts.h"

// The show between two lives: the gacha window, and the screen shatter that opens it once it has the
// screen's picture, on a stage and camera of its own.
class ReincarnationShow {
public:
    static void build(SceneParts& p);
};
