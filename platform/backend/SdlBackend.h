#pragma once
#include "platform/core/Backend.h"
#include "platform/core/Math.h"
#include <SDL.h>
#include <memory>
#include <string>
#include <vector>

class SdlRenderer;

// The window: SDL events become the engine's input (the left mouse button is finger 0, real touches
// keep their own fingers), minimising or losing focus pauses the app and coming back resumes it, F11
// switches full screen, and frames are paced to the target frame rate by sleeping.
class SdlBackend : public Backend {
public:
    struct Options {
        std::string title = "Velmaris『Orvane』";
        int width = 0, height = 0; // 0: a 9:16 portrait window fitted to the desktop
        bool hidden = false;       // an offscreen window (benchmarks)
        bool software = false;     // force the software renderer
        bool vsync = false;        // pacing is done by sleeping; vsync would tie 30 fps to 60 Hz
    };

    // Makes the window and its renderer; `ok()` tells whether that worked (the error is in SDL_GetError).
    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_; }
    SdlRenderer& renderer() { return *renderer_; }
    // Hardware or software, as SDL chose.
    std::string rendererName() const;

    bool headless() const override { return false; }
    double frameStep() override;
    double realtime() override;
    void pollEvents() override;
    void render(Scene& scene) override;
    void present() override;
    bool quitRequested() const override { return quit_; }
    int takePauseChange() override;
    // Paused (focus lost, hidden, minimised): blocks on the event queue instead of drawing frames.
    bool waitWhilePaused() override;

    void requestQuit() { quit_ = true; }
    void toggleFullscreen();
    // Screen pixels (lower-left origin) → window coordinates SDL's mouse events use.
    SDL_Point toWindow(Vector2 screen) const;
    // Pushes a left click at a screen point through SDL's own event queue, as a real mouse would.
    void pushClick(Vector2 screen);
    // Pushes a key press and release through SDL's event queue.
    void pushKey(SDL_Keycode key);

private:
    void handleEvent(const SDL_Event& e);
    bool resumeClock();
    void updateScreen();
    void watchFullscreen();
    Vector2 fromWindow(float x, float y) const;
    int fingerFor(SDL_FingerID id, bool create);
    void setPaused(bool p);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool software_ = false; // SDL's software renderer, drawing into the window's surface
    bool ownsVideo_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool reportedPaused_ = false;
    bool exposed_ = false; // shown again while paused: one frame is drawn
    bool mouseDown_ = false;
    Uint64 start_ = 0, last_ = 0, nextFrame_ = 0;
    double freq_ = 1;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    // Full screen: asked of the window manager (answer due by grantBy_), or a borderless stand-in.
    static constexpr double kGrantSeconds = 0.5, kWatchSeconds = 2;
    bool fullscreenAsked_ = false, borderlessFull_ = false;
    double grantBy_ = 0, watchUntil_ = 0;
    SDL_Rect windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800}; // to come back to
};
