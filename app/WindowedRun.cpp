#include "app/AppOptions.h"
#include "app/WindowedDemo.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/ScreenCapture.h"
#include "platform/share/DesktopShare.h"
#include "platform/ui/EventSystem.h"
#include "scene/GameScene.h"
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// For the smoke test: reports the first finger the game sees, so a click is known to have come all the
// way through SDL's queue and the engine's input.
class ClickProbe : public Component {
protected:
    void Update() override {
        for (auto& t : Input::touches()) {
            if (t.phase != TouchPhase::Began) continue;
            auto* es = EventSystem::current();
            bool ui = es && es->IsPointerOverGameObject(t.fingerId);
            Log::info("click-once: finger " + std::to_string(t.fingerId) + " down at (" +
                      std::to_string(int(t.position.x)) + ", " + std::to_string(int(t.position.y)) + ")" +
                      (ui ? " on the UI" : " on the field"));
        }
    }
};

int noWindow(const char* why) {
    std::fprintf(stderr,
                 "orvane: cannot open a window (%s); without a display run the headless mode: "
                 "orvane --headless --seconds 60 --report -\n",
                 why);
    return 2;
}
} // namespace

void showStartRefusal(const std::string& message) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Orvane", message.c_str(), nullptr);
}

int runWindowed(const AppOptions& o) {
    uint64_t seed = o.seed ? o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    // SDL would fall back to an invisible offscreen window; without a display say so instead, unless a
    // driver was asked for by name (SDL_VIDEODRIVER=offscreen for tests that want exactly that).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = driver && *driver;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!driverChosen && !(x11 && *x11) && !(wayland && *wayland)) return noWindow("no display");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return noWindow(SDL_GetError());
    if (const char* d = SDL_GetCurrentVideoDriver();
        !driverChosen && d && (std::string(d) == "offscreen" || std::string(d) == "dummy")) {
        SDL_Quit();
        return noWindow("no display");
    }

    SdlBackend::Options bo;
    if (o.screenGiven) bo.width = o.screenWidth, bo.height = o.screenHeight;
    auto owned = std::make_unique<SdlBackend>(bo);
    if (!owned->ok()) {
        std::string why = SDL_GetError();
        owned.reset();
        SDL_Quit();
        return noWindow(why.c_str());
    }
    if (o.dpi > 0) Screen::setDpi(o.dpi);
    SdlBackend& backend = *owned;
    AudioDevice::open();
    ShareService::install(std::make_unique<DesktopShare>());
    int rc = 0;
    {
        Engine engine(std::move(owned));
        GameSceneConfig config;
        config.debug = o.debug;
        config.master = o.master;
        config.timeUrl = o.timeUrl;
        config.adsMode = o.ads;
        config.saveEvery = 1; // each save file at most once a second (pause, quit and a new life at once)
        GameScene::build(engine.scene(), config);
        if (!WindowedDemo::sceneShowsSomething(engine.scene())) {
            Log::info("the game scene shows nothing yet; showing the demo scene");
            WindowedDemo::build(engine.scene());
        }
        if (o.autoMode) GameScene::setAutoMode(true);
        if (o.clickOnce) engine.scene().CreateObject("Click Probe").AddComponent<ClickProbe>();

        std::string capture;
        if (o.capturePath) capture = std::filesystem::absolute(*o.capturePath).string();
        const double clickAt = o.quitAfter > 0 ? o.quitAfter * 0.4 : 1.0;
        bool clicked = false, captureAsked = false, shared = false;
        int f11Pressed = 0;
        while (!backend.quitRequested()) {
            double now = Time::realtimeAsDouble();
            if (o.clickOnce && !clicked && now >= clickAt) {
                clicked = true;
                Vector2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
                Log::info("click-once: clicking the middle of the window");
                backend.pushClick(middle);
            }
            if (o.shareAfter > 0 && !shared && now >= o.shareAfter) {
                shared = true;
                GameScene::share();
            }
            // F11 presses from a fifth of the run on, a fifth apart, the last well before the capture.
            if (f11Pressed < o.pressF11 && o.quitAfter > 0 &&
                now >= o.quitAfter * (0.2 + 0.6 * f11Pressed / o.pressF11)) {
                ++f11Pressed;
                Log::info("press-f11: pressing F11 (" + std::to_string(f11Pressed) + ")");
                backend.pushKey(SDLK_F11);
            }
            if (o.quitAfter > 0 && now >= o.quitAfter) {
                if (!capture.empty() && !captureAsked) {
                    captureAsked = true;
                    ScreenCapture::CaptureScreenshot(capture); // lands at the end of this frame
                    engine.step();
                    Log::info("captured " + capture);
                }
                backend.requestQuit();
                break;
            }
            engine.step();
        }
        // Quitting is going away: the game hears a pause first, as it would on a phone.
        if (!Application::isPaused()) {
            Application::setPaused(true);
            engine.scene().runApplicationPause(true);
        }
        if (!capture.empty() && !std::filesystem::exists(capture)) rc = 1;
    }
    AudioDevice::close();
    SDL_Quit();
    return rc;
}
