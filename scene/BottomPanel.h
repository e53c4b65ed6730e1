#pragma once
#include "scene/SceneParts.h"

// The bottom panel: the skill button with its gauge and cut-in, and the auto button; below it the menu bar
// (share, privacy policy) standing on the banner's strip.
class BottomPanel {
public:
    static void build(SceneParts& p);
};
