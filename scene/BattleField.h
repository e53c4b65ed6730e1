#pragma once
#include "scene/SceneParts.h"

// The world: the stage background, the floor and walls that hold the drops, the hero and the monster,
// and the souls that fight beside the hero.
class BattleField {
public:
    static void build(SceneParts& p);
    // The souls' parent and the template every soul is made from.
    static void buildSouls(SceneParts& p);
};
