#pragma once
#include "scene/SceneParts.h"

// The picture catalogues: characters, monsters, stage backgrounds and attack icons, scaled for the
// battle field. Built first: the loaders and combatants look them up as they wake.
class Catalogues {
public:
    static void build(SceneParts& p);
};
