#pragma once
#include "scene/SceneParts.h"

// The hero's status window: standing picture, name, stars, limit-break count and button, the value lines
// and the skill texts.
class StatusWindowBuilder {
public:
    static void build(SceneParts& p);
};
