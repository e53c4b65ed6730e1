#pragma once
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "scene/GameScene.h"

// Plays a built game for `gameSeconds` of game time, tapping the battle field `tapRate` times a second
// (none at 0) as a player's finger would.
inline void playFor(Engine& engine, HeadlessBackend& backend, double gameSeconds, double tapRate = 0) {
    const double end = Time::unscaledTimeAsDouble() + gameSeconds;
    double nextTap = Time::unscaledTimeAsDouble();
    while (Time::unscaledTimeAsDouble() + 1e-9 < end) {
        if (tapRate > 0 && Time::unscaledTimeAsDouble() + 1e-9 >= nextTap) {
            backend.tap(GameScene::battleFieldPoint());
            nextTap += 1.0 / tapRate;
        }
        engine.step();
    }
}
