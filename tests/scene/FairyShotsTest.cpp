// Pictures of the fairy, her offer and the house ads on the six screen shapes, for a person to look at.
// Runs only when ORVANE_SHOTS_DIR names a folder for the PNGs (SDL's offscreen driver without a display).
#include "battle/FairyManager.h"
#include "game/GameManager.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "scene/GameScene.h"
#include "services/HouseAdOverlay.h"
#include "services/admob.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

namespace {
// Steps whole frames until unscaled time has moved on by the given span. The clock is read before
// each frame, so the last one may run slightly past the end.
void runFor(Engine& e, double seconds) {
    const double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() < end)
        e.step();
}
// The capture is requested first and a frame is stepped after it, so each picture has a frame of
// its own before the test goes on to change the scene.
void shot(Engine& e, const std::string& path) {
    ScreenCapture::CaptureScreenshot(path);
    e.step();
}
} // namespace

TEST(FairyShots, TheFairyHerOfferAndTheAdsOnEveryShape) {
    const char* dir = std::getenv("ORVANE_SHOTS_DIR");
    if (!dir) GTEST_SKIP() << "set ORVANE_SHOTS_DIR to write the pictures";
#ifdef __SANITIZE_ADDRESS__
    // Leak checking ignores what is allocated while this object lives, which is until the test
    // returns.
    __lsan::ScopedDisabler driverAllocations;
#endif
    // The last argument 0 keeps a video driver the caller has already chosen. This has to come
    // before the first backend is made, because SDL picks its driver when video starts.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    namespace fs = std::filesystem;
    struct Shape {
        const char* name;
        int w, h;
    };
    for (auto [name, w, h] : {Shape{"9x16", 1080, 1920}, {"9x18", 1080, 2160}, {"9x19", 1080, 2280},
                              {"9x21", 1080, 2520}, {"10x16", 1200, 1920}, {"3x4", 1440, 1920}}) {
        SdlBackend::Options o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.software = true;
        auto backend = std::make_unique<SdlBackend>(o);
        // Skipping returns from the whole test, so the shapes after this one are not tried either.
        if (!backend->ok()) GTEST_SKIP() << "no SDL window here: " << SDL_GetError();
        // The process id keeps test processes running side by side out of each other's folder, and
        // emptying it gives each shape a new game.
        const fs::path data = fs::temp_directory_path() / ("orvane-shots-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        Paths::setAssets(ORVANE_TEST_ASSETS);
        Paths::setData(data.string());
        Random::InitState(3);
        {
            // The engine lives in this inner block so that it is gone before its data folder is
            // removed.
            Engine engine(std::move(backend));
            GameSceneConfig config;
            AdSettings ads;
            ads.loadDelay = 0.2f;
            config.ads = ads;
            GameScene::build(engine.scene(), config);
            runFor(engine, 1.5);
            auto* fairy = engine.scene().FindObjectOfType<FairyManager>(true);
            auto* overlay = engine.scene().FindObjectOfType<HouseAdOverlay>(true);
            auto* admobC = engine.scene().FindObjectOfType<admob>(true);
            ASSERT_TRUE(fairy && overlay && admobC);
            GameManager::Instance()->is_game_wait = true; // a still battle behind the pictures
            fairy->time = 0;
            runFor(engine, 6);
            const std::string base = std::string(dir) + "/" + name;
            shot(engine, base + "-fairy.png");
            // The scripted source goes in just before the button is pressed, so the queued 90 is
            // waiting when the press draws its number.
            auto scripted = std::make_unique<ScriptedRandom>(3);
            scripted->pushFloat(90); // the offer
            Random::setSource(std::move(scripted));
            fairy->onButton();
            runFor(engine, 1.6);
            shot(engine, base + "-offer.png");
            fairy->watchVideo();
            runFor(engine, 6);
            shot(engine, base + "-video.png");
            // The video is closed before the interstitial is asked for, as both are closed through
            // the same overlay.
            overlay->closeVideo();
            runFor(engine, 0.5);
            admobC->interstitialShow();
            runFor(engine, 1);
            shot(engine, base + "-interstitial.png");
            runFor(engine, 3);
            overlay->closeCard();
            runFor(engine, 0.5);
            shot(engine, base + "-banner.png");
        }
        fs::remove_all(data);
        Random::InitState(1);
    }
}
