#pragma once
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include <string>

// The object templates of the battle: hit and other effects, floating numbers, experience balls and
// diamonds. Every effect hands itself back to the pool when it has played.
struct BattlePrefabs {
    Template tap_hit, turn_hit, soul_hit, monster_hit, skill_hit;
    Template heal, buff, debuff, defeat, defeat_boss, icon_burst;
    Template damage_number, friend_number, heal_number, skill_number, exp_number;
    Template exp_ball, diamond;

    static BattlePrefabs make();
    // A one-shot effect from a sheet of the content pack, drawn `size` units wide.
    static Template effect(const std::string& sheet, float size, int order = 50);
    // A floating number in the UI (put under the damage layer by the pool).
    static Template number(const std::string& name, int fontSize, Color color);
};
