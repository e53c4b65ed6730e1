#pragma once
#include "scene/SceneParts.h"

// The windows of the life loop: the tutorial, the reincarnation window at a death, the forced
// reincarnation button with its confirmation, and the reincarnation bonus.
class LifeLoopWindows {
public:
    // The tutorial and the reincarnation window (its button is the next life's).
    static void buildDeathWindows(SceneParts& p);
    // The reincarnation actions, the forced reincarnation and the bonus window.
    static void buildReincarnation(SceneParts& p);
};
