#pragma once
#include "scene/SceneParts.h"

// The main canvas and what it shows over the battle: both attack roulettes with their gauges, the stage
// and diamond counters, the level and experience bar, the hit-point bars, and the floating-number layer.
class BattleHud {
public:
    static void build(SceneParts& p);
};
