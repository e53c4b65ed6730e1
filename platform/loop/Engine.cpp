/*
 * Runs the game one frame per step() call; the other run methods only decide how many calls are
 * made. The constructor resets the global clock, input and pause state before the scene is built,
 * and the newest engine becomes current(). Each frame's clock and input are set before its starts,
 * physics and updates run.
 */
#include "platform/loop/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    Time::reset();
    Input::reset();
    Application::setPaused(false);
    scene_ = std::make_unique<Scene>();
    current_ = this;
}

Engine::~Engine() {
    scene_.reset(); // components go before the services they use
    if (current_ == this) current_ = nullptr;
}

void Engine::step() {
    // A paused app is not running on a phone either: no frame, no game time, until it comes back.
    if (Application::isPaused() && backend_->waitWhilePaused()) return;
    Time::beginFrame(backend_->frameStep(), backend_->realtime());
    backend_->pollEvents();
    Input::beginFrame();
    MainThread::drain();
    scene_->runStarts();
    physics_.step(Time::deltaTime());
    scene_->runUpdates();
    routines_.resumeAfterUpdates();
    tweens_.update(Time::deltaTime(), Time::unscaledDeltaTime());
    scene_->runLateUpdates();
    for (auto& f : beforeRender_)
        f();
    backend_->render(*scene_);
    scene_->runGUI();
    routines_.resumeEndOfFrame();
    if (!endOfFrame_.empty()) {
        std::vector<std::function<void()>> work;
        // Swapped out first, so work queued by this work waits for the next frame and does not
        // grow the list being walked.
        work.swap(endOfFrame_);
        for (auto& f : work)
            f();
    }
    scene_->flushDestroyed();
    if (int change = backend_->takePauseChange(); change != 0) {
        // Positive means paused, negative resumed; a report of the state already held sends no
        // second notification.
        bool paused = change > 0;
        if (paused != Application::isPaused()) {
            Application::setPaused(paused);
            scene_->runApplicationPause(paused);
        }
    }
    backend_->present();
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        step();
}

void Engine::advanceSeconds(float seconds) {
    // The microsecond of slack keeps rounding in the clock from costing one extra frame.
    double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
    while (Time::unscaledTimeAsDouble() < end)
        step();
}

void Engine::run() {
    while (!backend_->quitRequested())
        step();
    if (!Application::isPaused()) {
        Application::setPaused(true);
        scene_->runApplicationPause(true);
    }
}
