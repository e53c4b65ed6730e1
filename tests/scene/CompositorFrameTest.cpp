// The software renderer's compositor (only what changed since the last frame drawn again) against drawing
// every frame whole, on the real 66-soul late game: every frame of a few hundred, with taps, a window
// opened and closed, the skill, and (in the window) a resize, compared byte for byte. Once into an RGBA32
// surface, once into a real window's surface (SDL's offscreen driver without a display: XRGB8888, the
// pictures kept in ARGB8888).
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlRenderer.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "scene/GameScene.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {
namespace fs = std::filesystem;

// After each composited frame: its pixels kept, the target filled with a colour no frame has, the frame
// drawn again whole from its pieces, and the two compared.
struct Checker {
    int frames = 0, composited = 0, differing = 0, firstDiffering = -1;
    double redrawn = 0;
    std::vector<Uint8> kept;
    void check(SdlRenderer& r, SDL_Surface* s) {
        SDL_RenderFlush(r.sdl()); // a window's renderer queues its drawing
        ++frames;
        const SdlRenderer::Stats st = r.stats();
        if (st.redrawn < 1) ++composited, redrawn += st.redrawn;
        const size_t bytes = size_t(s->pitch) * size_t(s->h);
        kept.assign(static_cast<Uint8*>(s->pixels), static_cast<Uint8*>(s->pixels) + bytes);
        std::memset(s->pixels, 0x5a, bytes);
        r.redrawLastFrame();
        if (std::memcmp(kept.data(), s->pixels, bytes) != 0) {
            ++differing;
            if (firstDiffering < 0) firstDiffering = frames;
        }
    }
};

struct SurfaceBackend : HeadlessBackend {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    SdlRenderer renderer;
    Checker checker;
    SurfaceBackend(int w, int h)
        : HeadlessBackend(w, h), surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl(SDL_CreateSoftwareRenderer(surface)), renderer(sdl) {
        renderer.setTargetSurface(surface);
    }
    ~SurfaceBackend() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    bool headless() const override { return false; } // drawn: nothing sleeps unseen
    void render(Scene&) override {
        renderer.draw(RenderSystem::frame());
        checker.check(renderer, surface);
    }
};

struct WindowBackend : SdlBackend {
    Checker checker;
    explicit WindowBackend(const Options& o) : SdlBackend(o) {}
    void render(Scene& s) override {
        SdlBackend::render(s);
        checker.check(renderer(), SDL_GetWindowSurface(window()));
    }
};

struct LateGameData {
    fs::path dir = fs::temp_directory_path() / ("orvane-compositor-" + std::to_string(::getpid()));
    LateGameData() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (auto& f : fs::directory_iterator(fs::path(ORVANE_SOURCE_DIR) / "tests/data/late_game_66"))
            fs::copy_file(f.path(), dir / f.path().filename());
        Paths::setAssets(ORVANE_TEST_ASSETS);
        Paths::setData(dir.string());
    }
    ~LateGameData() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void press(Scene& scene, const char* name) {
    GameObject* o = scene.Find(name);
    ASSERT_TRUE(o && o->GetComponent<Button>()) << name;
    o->GetComponent<Button>()->Press();
}

// The session both runs play: battle with taps, the status window opened and closed, the soul list, the
// skill; `resize` is called half way.
void play(Engine& e, const std::function<void(Vector2)>& tap, const std::function<void()>& resize) {
    Scene& scene = e.scene();
    GameScene::setAutoMode(true);
    auto frames = [&](int n, bool tapping) {
        for (int i = 0; i < n; ++i) {
            if (tapping && i % 6 == 0) tap(GameScene::battleFieldPoint());
            e.step();
        }
    };
    frames(90, true);
    press(scene, "StatusTab");
    frames(60, false);
    press(scene, "StatusTab"); // closes it again
    frames(40, true);
    press(scene, "SkillButton");
    frames(40, true);
    if (resize) resize();
    frames(30, true);
    press(scene, "SoulTab");
    frames(50, false);
    press(scene, "SoulTab");
    frames(40, true);
}

void expectSame(const Checker& c) {
    EXPECT_GT(c.frames, 300);
    EXPECT_EQ(c.differing, 0) << "first at frame " << c.firstDiffering;
    // Most frames are drawn in part, and a small part.
    EXPECT_GT(c.composited, c.frames / 2);
    if (c.composited) {
        EXPECT_LT(c.redrawn / c.composited, 0.4);
    }
}
} // namespace

TEST(CompositorFrame, TheLateGameDrawnInPartsIsTheLateGameDrawnWhole) {
    TTF_Init();
    LateGameData data;
    Random::InitState(1);
    auto b = std::make_unique<SurfaceBackend>(1080, 1920);
    SurfaceBackend* backend = b.get();
    Engine engine(std::move(b));
    GameSceneConfig config;
    config.headless = true;
    config.saveEvery = 1e9;
    GameScene::build(engine.scene(), config);
    play(
        engine, [&](Vector2 p) { backend->tap(p); }, nullptr);
    expectSame(backend->checker);
}

TEST(CompositorFrame, TheWindowDrawnInPartsIsTheWindowDrawnWhole) {
#ifdef __SANITIZE_ADDRESS__
    // The system's video and driver libraries keep some allocations until the process ends.
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    TTF_Init();
    LateGameData data;
    SdlBackend::Options o;
    o.width = 540;
    o.height = 960;
    o.hidden = true;
    o.software = true;
    auto b = std::make_unique<WindowBackend>(o);
    if (!b->ok()) GTEST_SKIP() << "no SDL window here: " << SDL_GetError();
    WindowBackend* backend = b.get();
    SDL_Surface* s = SDL_GetWindowSurface(backend->window());
    ASSERT_TRUE(s);
    const Uint32 order = s->format->format;
    Random::InitState(1);
    {
        Engine engine(std::move(b));
        GameSceneConfig config;
        config.headless = true;
        config.saveEvery = 1e9;
        GameScene::build(engine.scene(), config);
        Application::setTargetFrameRate(1000); // no waiting between frames
        play(
            engine, [&](Vector2 p) { backend->pushClick(p); },
            [&] { SDL_SetWindowSize(backend->window(), 600, 960); });
        EXPECT_EQ(SDL_GetWindowSurface(backend->window())->w, 600);
        expectSame(backend->checker);
    }
    Application::setTargetFrameRate(60);
    if (order != SDL_PIXELFORMAT_RGB888 && order != SDL_PIXELFORMAT_ARGB8888)
        GTEST_LOG_(INFO) << "window surface in " << SDL_GetPixelFormatName(order);
}
