#pragma once
#include <functional>
#include <string>

class Scene;

// What the engine needs from the machine it runs on: a clock, events and a screen. The SDL backend
// shows a window; the headless backend runs the same frames without one.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // The unscaled seconds this frame advances (fixed when headless).
    virtual double frameStep() = 0;
    // Real seconds since start.
    virtual double realtime() = 0;
    // Queues input, reports pause/resume and quit.
    virtual void pollEvents() = 0;
    virtual void render(Scene& scene) = 0;
    // After the end-of-frame routines: show the frame and keep the frame rate.
    virtual void present() = 0;
    virtual bool quitRequested() const = 0;
    // Pause state changes since the last call: +1 paused, -1 resumed, 0 none.
    virtual int takePauseChange() = 0;
    // While the app is paused a window has nothing to show: it may wait for events instead of running a
    // frame. True when it waited and the app is still paused (the frame is skipped); false to run it.
    virtual bool waitWhilePaused() { return false; }
};
