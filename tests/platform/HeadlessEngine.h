/*
 * Seeds the random source before it builds an Engine around a headless backend, so anything drawn
 * while the engine is set up already follows the seed. The engine takes ownership of the backend,
 * and tests drive both through the accessors.
 */
#pragma once
// A headless engine for tests: fixed 1/60 s frames, a seeded random source, a 1080×1920 screen.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include <memory>

class HeadlessEngine {
public:
    explicit HeadlessEngine(uint64_t seed = 1, int width = 1080, int height = 1920) {
        Random::InitState(seed);
        auto b = std::make_unique<HeadlessBackend>(width, height);
        backend_ = b.get();
        engine_ = std::make_unique<Engine>(std::move(b));
    }
    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    HeadlessBackend& backend() { return *backend_; }
    void frames(int n) { engine_->runFrames(n); }
    void seconds(float s) { engine_->advanceSeconds(s); }

private:
    // Not owned: taken from the unique_ptr before the move into the engine empties it.
    HeadlessBackend* backend_;
    std::unique_ptr<Engine> engine_;
};
