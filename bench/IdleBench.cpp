// What a window costs when nobody is looking: the real game scene in a hidden window on the software
// renderer, left paused (focus lost) for 10 s, and the frame rate of power saving.
// Run: xvfb-run -a ./build/orvane_bench --benchmark_filter=Idle (without a display it falls back to SDL's
// offscreen driver, whose event wait polls every millisecond and so costs a few per cent more)
#include "data/Game_Parameter.h"
#include "game/GameManager.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "scene/GameScene.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace {
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct WindowGame {
    std::filesystem::path data;
    SdlBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;

    WindowGame() {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        data = std::filesystem::temp_directory_path() / ("orvane-idle-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Paths::setData(data.string());
        Random::InitState(1);
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        SdlBackend::Options o;
        o.width = 1080;
        o.height = 1920;
        o.hidden = true;
        o.software = true;
        auto b = std::make_unique<SdlBackend>(o);
        backend = b.get();
        engine = std::make_unique<Engine>(std::move(b));
        GameSceneConfig config;
        GameScene::build(engine->scene(), config);
        GameScene::setAutoMode(true);
    }
    ~WindowGame() {
        engine.reset();
        SDL_Quit();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    bool ok() const { return backend->ok(); }
    // Runs the window's own loop for `seconds` of wall time; returns the frames run.
    int runFor(double seconds) {
        const int before = Time::frameCount();
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
            engine->step();
        return Time::frameCount() - before;
    }
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(backend->window());
        e.window.event = Uint8(id);
        SDL_PushEvent(&e);
    }
};
} // namespace

// Focus lost for 10 s: the share of one core the whole process uses (the limit is 2 %).
static void Idle_PausedWindowFor10s(benchmark::State& state) {
    WindowGame game;
    if (!game.ok()) {
        state.SkipWithError("no SDL video");
        return;
    }
    game.runFor(2); // start-up, first frames
    for (auto _ : state) {
        game.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        game.engine->step();
        const double cpu0 = processCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        const int frames = game.runFor(10);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.counters["cpu_percent_of_a_core"] = 100.0 * (processCpuSeconds() - cpu0) / wall;
        state.counters["frames_run"] = frames;
        game.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        game.engine->step();
    }
}
BENCHMARK(Idle_PausedWindowFor10s)->Unit(benchmark::kSecond)->Iterations(1);

// Power saving on, window visible: frames a second (30 asked) and the CPU they take, beside 60 fps.
static void Idle_FrameRateWithAndWithoutPowerSaving(benchmark::State& state) {
    WindowGame game;
    if (!game.ok()) {
        state.SkipWithError("no SDL video");
        return;
    }
    const bool saving = state.range(0) != 0;
    game.runFor(2);
    for (auto _ : state) {
        Game_Parameter::is_shouene = saving;
        if (auto* gm = GameManager::Instance()) gm->setFPS();
        const double cpu0 = processCpuSeconds();
        const int frames = game.runFor(4);
        state.counters["frames_per_second"] = frames / 4.0;
        state.counters["cpu_percent_of_a_core"] = 100.0 * (processCpuSeconds() - cpu0) / 4.0;
    }
    Game_Parameter::is_shouene = false;
}
BENCHMARK(Idle_FrameRateWithAndWithoutPowerSaving)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
