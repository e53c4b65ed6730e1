#pragma once
#include "scene/SceneParts.h"

// The bottom panel: the skill button with its gauge and cut-in, and the auto button.
class BottomPanel {
public:
    static void build(SceneParts& p);
};
