// Start-up: the game's first frame beside the least a bare SDL program does, windowed (a window, a
// renderer, the font and one text, shown once) and headless (SDL initialised and shut down). Each is
// timed once in a fresh process, caches cold:
//   xvfb-run -a ./build/orvane_bench --benchmark_filter=Startup_Window
//   ./build/orvane_bench --benchmark_filter=Startup_Headless
// The bare init starts SDL's timer thread and SDL_Quit waits for it to end, so on a busy machine its wall
// time is mostly the scheduler's (0.3 to 9 ms for 0.25 ms of CPU): compare the CPU column there too. The
// headless game itself never initialises SDL. The headless pair also count the minor page faults and the C
// heap blocks of the timed part.
#include "bench/AllocationCounter.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "scene/GameScene.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {
std::filesystem::path freshData(const char* tag) {
    auto d =
        std::filesystem::temp_directory_path() / (std::string("orvane-") + tag + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    Paths::setData(d.string());
    return d;
}
// Minor page faults of this process so far: fresh memory touched for the first time costs a fault per page,
// a share of a first frame's wall time that the instruction count does not show.
long pageFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}
void useDisplay() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}
} // namespace

static void Startup_WindowBareSdl(benchmark::State& state) {
    useDisplay();
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        TTF_Init();
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
        if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        TTF_Font* font = TTF_OpenFont(Font::defaultPath().c_str(), 32);
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "ヴェルマリス", SDL_Color{255, 255, 255, 255});
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, text);
        SDL_RenderClear(r);
        SDL_Rect dst{10, 10, text ? text->w : 0, text ? text->h : 0};
        SDL_RenderCopy(r, t, nullptr, &dst);
        SDL_RenderPresent(r);
        state.PauseTiming();
        SDL_DestroyTexture(t);
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
        TTF_Quit();
        SDL_Quit();
        state.ResumeTiming();
    }
}
BENCHMARK(Startup_WindowBareSdl)->Unit(benchmark::kMillisecond)->Iterations(1);

static void Startup_WindowGameFirstFrame(benchmark::State& state) {
    useDisplay();
    for (auto _ : state) {
        state.PauseTiming();
        auto data = freshData("start-w-");
        Random::InitState(1);
        state.ResumeTiming();
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        SdlBackend::Options o;
        o.width = 540;
        o.height = 960;
        {
            Engine engine(std::make_unique<SdlBackend>(o));
            GameScene::build(engine.scene(), GameSceneConfig{});
            engine.step();
            state.PauseTiming();
        }
        SDL_Quit();
        std::filesystem::remove_all(data);
        state.ResumeTiming();
    }
}
BENCHMARK(Startup_WindowGameFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

static void Startup_HeadlessBareSdlInit(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        const long faults = pageFaults();
        const size_t blocks = AllocationCounter::heapBlocks();
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        SDL_Quit();
        state.counters["page_faults"] = static_cast<double>(pageFaults() - faults);
        state.counters["heap_blocks"] = static_cast<double>(AllocationCounter::heapBlocks() - blocks);
    }
}
BENCHMARK(Startup_HeadlessBareSdlInit)->Unit(benchmark::kMillisecond)->Iterations(1);

static void Startup_HeadlessGameFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto data = freshData("start-h-");
        Random::InitState(1);
        state.ResumeTiming();
        const long faults = pageFaults();
        const size_t blocks = AllocationCounter::heapBlocks();
        size_t made = 0;
        RenderSystem::setVisibilityOnly(true);
        {
            Engine engine(std::make_unique<HeadlessBackend>(1080, 1920, 0.0f));
            GameSceneConfig config;
            config.headless = true;
            GameScene::build(engine.scene(), config);
            engine.step();
            state.PauseTiming();
            made = AllocationCounter::heapBlocks() - blocks; // the blocks of the first frame, not its end
        }
        state.counters["page_faults"] = static_cast<double>(pageFaults() - faults);
        state.counters["heap_blocks"] = static_cast<double>(made);
        RenderSystem::setVisibilityOnly(false);
        std::filesystem::remove_all(data);
        state.ResumeTiming();
    }
}
BENCHMARK(Startup_HeadlessGameFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
