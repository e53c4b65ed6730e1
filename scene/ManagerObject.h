#pragma once
#include "scene/GameScene.h"
#include "scene/SceneParts.h"

// The manager object: game state, master data and its loader, the save store, the network time, the
// gacha and the passive totals; then the effect presenter, the object pool and the battle templates.
class ManagerObject {
public:
    static void build(SceneParts& p, const GameSceneConfig& config);
};
