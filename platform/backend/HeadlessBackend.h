#pragma once
#include "platform/core/Backend.h"
#include "platform/core/Math.h"

// No window: fixed frame steps as fast as the CPU allows, synthetic touches, a caller-set screen.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width = 1080, int height = 1920, float dpi = 0);

    bool headless() const override { return true; }
    double frameStep() override;
    double realtime() override { return simulated_; }
    void pollEvents() override {}
    void render(Scene&) override {}
    void present() override {}
    bool quitRequested() const override { return quit_; }
    int takePauseChange() override;

    void requestQuit() { quit_ = true; }
    // Simulates the app going to the background and coming back.
    void pauseApp() { pauseChange_ = 1; }
    void resumeApp() { pauseChange_ = -1; }

    // Synthetic fingers (screen pixels, lower-left origin); they reach the game at the next frame.
    void fingerDown(int id, Vector2 p);
    void fingerMove(int id, Vector2 p);
    void fingerUp(int id, Vector2 p);
    void tap(Vector2 p, int id = 0);

private:
    double simulated_ = 0;
    bool quit_ = false;
    int pauseChange_ = 0;
};
