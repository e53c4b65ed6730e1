#pragma once
#include "platform/core/Backend.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenManager.h"
#include <functional>
#include <memory>
#include <vector>

// Owns the scene and runs its frames in one fixed order (docs/engine.md):
//   clocks → input → main-thread work → first frames → physics → updates → routines → tweens →
//   after-updates → render → GUI → end-of-frame routines → end-of-frame work → destruction →
//   pause/resume → present.
class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current() { return current_; }

    Scene& scene() { return *scene_; }
    Backend& backend() { return *backend_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    PhysicsWorld& physics() { return physics_; }

    void step();
    void runFrames(int frames);
    // Runs frames until `seconds` of unscaled time have passed.
    void advanceSeconds(float seconds);
    // Runs until the backend asks to quit; pauses the app once before returning.
    void run();

    // One-shot work at the end of this frame, after the end-of-frame routines (screen capture).
    void atEndOfFrame(std::function<void()> f) { endOfFrame_.push_back(std::move(f)); }
    // Called every frame before render (for presentation layers).
    void onBeforeRender(std::function<void()> f) { beforeRender_.push_back(std::move(f)); }

private:
    static inline Engine* current_ = nullptr;
    std::unique_ptr<Backend> backend_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    PhysicsWorld physics_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::function<void()>> beforeRender_;
};
