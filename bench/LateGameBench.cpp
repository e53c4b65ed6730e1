// The late game: headless speed with a large roster, and one frame of the 66-soul state drawn by the
// software renderer at 1080 × 1920 beside a bare SDL loop that copies one full-screen picture a frame.
// Run: ./build/orvane_bench --benchmark_filter='LateGame'
#include "bench/AllocationCounter.h"
#include "bench/BenchPlay.h"
#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlRenderer.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderSystem.h"
#include "save/SaveManager.h"
#include "scene/GameScene.h"
#include "tools/lategame/LateGame.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {
constexpr int kW = 1080, kH = 1920;

// Draws the engine's lists with the SDL software renderer into a 1080 × 1920 surface (one core, no GPU).
class SurfaceBackend : public HeadlessBackend {
public:
    SurfaceBackend(SDL_Renderer* r) : HeadlessBackend(kW, kH), renderer(r) {}
    void render(Scene&) override {
        const size_t before = AllocationCounter::countOnThisThread();
        renderer.draw(RenderSystem::frame());
        drawAllocations += AllocationCounter::countOnThisThread() - before;
        texturesMade += size_t(renderer.stats().texturesMade);
    }
    SdlRenderer renderer;
    // Heap blocks asked for while the SDL renderer draws the lists (SDL's own included).
    size_t drawAllocations = 0;
    // Textures made for copies and text pictures that no spare held (a picture first seen at a size).
    size_t texturesMade = 0;
};

// The target: RGBA32, or a window's usual order (XRGB8888: what an X11 window's surface is).
struct Surface {
    explicit Surface(bool windowOrder = false)
        : surface(SDL_CreateRGBSurfaceWithFormat(
              0, kW, kH, 32, windowOrder ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    ~Surface() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// The game as a run sets it up, in a data folder of its own; drawn into a surface when one is given.
struct Game {
    std::filesystem::path data;
    HeadlessBackend* backend = nullptr;
    SurfaceBackend* drawn = nullptr;
    std::unique_ptr<Engine> engine;

    Game(SDL_Renderer* draw, bool fromSavedState, double saveEvery) {
        data = std::filesystem::temp_directory_path() / ("orvane-late-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        if (fromSavedState) LateGame::copyState(LateGame::savedState(ORVANE_SOURCE_DIR), data);
        std::filesystem::create_directories(data);
        Paths::setData(data.string());
        Random::InitState(1);
        RenderSystem::setVisibilityOnly(draw == nullptr);
        std::unique_ptr<HeadlessBackend> b;
        if (draw) {
            auto s = std::make_unique<SurfaceBackend>(draw);
            drawn = s.get();
            b = std::move(s);
        } else {
            b = std::make_unique<HeadlessBackend>(kW, kH, 0.0f);
        }
        backend = b.get();
        engine = std::make_unique<Engine>(std::move(b));
        GameSceneConfig config;
        config.headless = draw == nullptr;
        config.saveEvery = saveEvery;
        GameScene::build(engine->scene(), config);
        GameScene::setAutoMode(true);
    }
    ~Game() {
        engine.reset();
        RenderSystem::setVisibilityOnly(false);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void runFor(double gameSeconds, double tapRate = 0) { playFor(*engine, *backend, gameSeconds, tapRate); }
    int souls() const { return int(GameManager::Instance()->soul_list_ids.size()); }
};

// The main thread's own CPU seconds: on a shared machine the wall clock also counts the waits for a core
// and for the disk (the save store's fsync calls).
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

// An hour of headless auto play with the roster filled to N souls first (after five minutes of a new
// game, past the tutorial), a save a game minute as the headless runner makes: game seconds per wall second.
static void LateGame_HeadlessHourWithSouls(benchmark::State& state) {
    const int souls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(nullptr, false, 60.0);
        game->runFor(300);
        if (souls > 0) LateGame::fillRoster(souls);
        game->runFor(1);
        state.ResumeTiming();
        const double cpu0 = threadCpuSeconds();
        const double wall = wallOf([&] { game->runFor(3600); });
        state.counters["game_s_per_wall_s"] = 3600 / wall;
        state.counters["game_s_per_cpu_s"] = 3600 / (threadCpuSeconds() - cpu0);
        state.counters["souls_at_end"] = game->souls();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LateGame_HeadlessHourWithSouls)
    ->Arg(0)
    ->Arg(33)
    ->Arg(66)
    ->Arg(100)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// A new game played headless for 24 game hours: the wall time of the first hour and of the 24th.
static void LateGame_HourOneAndHourTwentyFour(benchmark::State& state) {
    for (auto _ : state) {
        Game game(nullptr, false, 60.0);
        double first = 0, last = 0, firstCpu = 0, lastCpu = 0;
        for (int hour = 1; hour <= 24; ++hour) {
            const double cpu0 = threadCpuSeconds();
            const double w = wallOf([&] { game.runFor(3600); });
            const double cpu = threadCpuSeconds() - cpu0;
            if (hour == 1) first = w, firstCpu = cpu;
            if (hour == 24) last = w, lastCpu = cpu;
        }
        state.counters["hour1_wall_s"] = first;
        state.counters["hour24_wall_s"] = last;
        state.counters["hour24_over_hour1"] = last / first;
        state.counters["hour1_cpu_s"] = firstCpu;
        state.counters["hour24_cpu_s"] = lastCpu;
        state.counters["hour24_over_hour1_cpu"] = lastCpu / firstCpu;
        state.counters["souls_at_end"] = game.souls();
    }
}
BENCHMARK(LateGame_HourOneAndHourTwentyFour)->Unit(benchmark::kSecond)->Iterations(1);

// One frame of the saved 66-soul game (auto, effects on) drawn on the software renderer at 1080 × 1920.
// Arg 0: into an RGBA32 surface; arg 1: into a surface in a window's order (XRGB8888), the pictures kept
// in that order as the renderer does for a window. Args 2 and 3: the same, every frame drawn whole (the
// compositor off).
static void LateGame_SoftwareFrame(benchmark::State& state) {
    TTF_Init();
    const bool windowOrder = state.range(0) % 2 == 1;
    Surface target(windowOrder);
    Game game(target.renderer, true, 1e9);
    if (windowOrder) game.drawn->renderer.setTextureFormat(SDL_PIXELFORMAT_ARGB8888);
    game.drawn->renderer.setTargetSurface(target.surface); // as the window's renderer knows its surface
    game.drawn->renderer.setCompositing(state.range(0) < 2);
    game.runFor(10); // the saved state loads, the pools and the glyph atlas warm up
    double redrawn = 0;
    int frames = 0;
    for (auto _ : state) {
        game.engine->step();
        redrawn += game.drawn->renderer.stats().redrawn;
        ++frames;
    }
    state.counters["redrawn_share"] = frames ? redrawn / frames : 0;
    // ORVANE_FRAME_PNG=FILE keeps the last frame drawn, to look at.
    if (const char* png = std::getenv("ORVANE_FRAME_PNG"))
        if (SDL_Surface* s = game.drawn->renderer.readPixels()) {
            IMG_SavePNG(s, png);
            SDL_FreeSurface(s);
        }
    state.counters["souls"] = game.souls();
    state.counters["text_pictures"] = game.drawn->renderer.stats().textLayers;
    state.counters["text_pictures_made"] = game.drawn->renderer.stats().textLayersMade;
    state.counters["copies"] = game.drawn->renderer.stats().copies;
    state.counters["direct_copies"] = game.drawn->renderer.stats().directCopies;
    state.counters["geometry_calls"] = game.drawn->renderer.stats().geometryCalls;
}
BENCHMARK(LateGame_SoftwareFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
// The same frames, a fixed count of them: the very same game moments in every build, for counting
// instructions (under callgrind) rather than timing.
BENCHMARK(LateGame_SoftwareFrame)
    ->Name("LateGame_SoftwareFrameCounted")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

// The drawing alone: one fixed frame of the 66-soul game drawn again and again (no game step), so two
// builds or two ways compare on the same picture, drawn whole each time. Arg 0: with the software
// renderer's short cuts (text pictures, glow copies, opaque and hard-edged copies written straight in);
// arg 1: the long way; arg 2: with the compositor, which finds nothing changed (what recording the frame
// and comparing it costs).
static void LateGame_SoftwareDrawOneFrame(benchmark::State& state) {
    TTF_Init();
    Surface target;
    Game game(target.renderer, true, 1e9);
    SdlRenderer& r = game.drawn->renderer;
    r.setTargetSurface(target.surface);
    game.runFor(10);
    const bool longWay = state.range(0) == 1;
    r.setCompositing(state.range(0) == 2);
    r.setTextLayers(!longWay);
    r.setSoftMagnifiedCopies(!longWay);
    r.setOpaqueShortCuts(!longWay);
    for (auto _ : state)
        r.draw(RenderSystem::frame());
    state.counters["copies"] = r.stats().copies;
}
BENCHMARK(LateGame_SoftwareDrawOneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

namespace {
// The cost of touching every pixel once: a bare SDL loop that clears and copies one opaque full-screen
// picture a frame, on a renderer and surface of its own. Orders: 0, RGBA32 into RGBA32; 1, RGBA32 into
// the window's order; 2, the window's order with the picture in the window's own order too, as the game
// keeps its pictures there, so no channel is moved.
struct BareCopy {
    explicit BareCopy(int order) : target(order >= 1) {
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(
            0, kW, kH, 32, order == 2 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                static_cast<Uint32*>(pic->pixels)[y * pic->pitch / 4 + x] =
                    SDL_MapRGBA(pic->format, Uint8(x), Uint8(y), Uint8(x ^ y), 255);
        tex = SDL_CreateTextureFromSurface(target.renderer, pic);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_FreeSurface(pic);
    }
    ~BareCopy() { SDL_DestroyTexture(tex); }
    void frame() {
        SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
        SDL_RenderClear(target.renderer);
        SDL_RenderCopy(target.renderer, tex, nullptr, nullptr);
        SDL_RenderFlush(target.renderer);
    }
    Surface target;
    SDL_Texture* tex = nullptr;
};
} // namespace

static void LateGame_BareFullScreenCopy(benchmark::State& state) {
    BareCopy bare(int(state.range(0)));
    for (auto _ : state)
        bare.frame();
}
BENCHMARK(LateGame_BareFullScreenCopy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The late-game frame and the bare copy by turns, one of each an iteration, each timed on its own: on a
// shared machine whose speed drifts over seconds both see the same moments, so their ratio holds where
// two runs apart do not. Arg 0: RGBA32, beside the bare copy in RGBA32 (a plain memcpy); arg 1: the
// window's order, beside the copy in the window's order.
static void LateGame_SoftwareFrameBesideBareCopy(benchmark::State& state) {
    TTF_Init();
    const bool windowOrder = state.range(0) == 1;
    BareCopy bare(windowOrder ? 2 : 0);
    Surface target(windowOrder);
    Game game(target.renderer, true, 1e9);
    if (windowOrder) game.drawn->renderer.setTextureFormat(SDL_PIXELFORMAT_ARGB8888);
    game.drawn->renderer.setTargetSurface(target.surface);
    game.runFor(10);
    using Clock = std::chrono::steady_clock;
    double frames = 0, copies = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.engine->step();
        const auto t1 = Clock::now();
        bare.frame();
        const auto t2 = Clock::now();
        frames += std::chrono::duration<double, std::milli>(t1 - t0).count();
        copies += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["frame_ms"] = frames / n;
    state.counters["bare_copy_ms"] = copies / n;
    state.counters["frame_over_bare_copy"] = copies > 0 ? frames / copies : 0;
}
BENCHMARK(LateGame_SoftwareFrameBesideBareCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Heap allocations of a warm drawn frame with taps (6 a second) in the 66-soul game, played as the window
// plays it: drawn, the sound device open (the dummy driver where there is no sound card), the network time
// asked of the settings' service (unreachable here, so it is retried every two seconds), and the save
// store writing each asked-for file at most once a second on its writer thread, with syncs to disk.
// Counted: every block asked of the heap by the main thread over 600 frames after N s of play (20: the
// pools are still finding their high marks and glyphs are met for the first time; 90: the pools have their
// high marks, and the skill is ready for the first time), and apart the blocks asked for while the SDL
// renderer draws (SDL's software renderer's own temporary surfaces and copies among them). The other
// threads' blocks (the save writer making the file text, the network worker, the sound mixer) are shown
// apart. ORVANE_ALLOC_TRACE=1 prints the call stack of each main-thread allocation in the counted frames.
static void LateGame_TappedFrameAllocations(benchmark::State& state) {
    TTF_Init();
    if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice::open();
    Surface target(true); // the window's channel order
    Game game(target.renderer, true, 1.0);
    // As the window's renderer: pictures kept in the window's order, and its surface known.
    game.drawn->renderer.setTextureFormat(SDL_PIXELFORMAT_ARGB8888);
    game.drawn->renderer.setTargetSurface(target.surface);
    SaveManager::Instance()->store().setSyncToDisk(true);
    game.runFor(double(state.range(0)), 6);
    const bool trace = SDL_getenv("ORVANE_ALLOC_TRACE") != nullptr;
    auto saveWrites = [] {
        const SaveManager& s = *SaveManager::Instance();
        return s.writes_param + s.writes_player + s.writes_enemy + s.writes_soul + s.writes_option;
    };
    for (auto _ : state) {
        constexpr int kFrames = 600;
        size_t mainThread = 0, news = 0, flushFrames = 0, inFlushFrames = 0, worst = 0;
        size_t texFrames = 0, inTexFrames = 0;
        const size_t all0 = AllocationCounter::heapBlocks();
        const size_t draw0 = game.drawn->drawAllocations;
        double nextTap = Time::unscaledTimeAsDouble();
        if (trace) AllocationCounter::traceThisThread(true);
        for (int frame = 0; frame < kFrames; ++frame) {
            if (Time::unscaledTimeAsDouble() + 1e-9 >= nextTap) {
                game.backend->tap(GameScene::battleFieldPoint());
                nextTap += 1.0 / 6.0;
            }
            const int writes0 = saveWrites();
            const size_t a0 = AllocationCounter::countOnThisThread();
            const size_t n0 = AllocationCounter::newCountOnThisThread();
            const size_t t0 = game.drawn->texturesMade;
            game.engine->step();
            const size_t a = AllocationCounter::countOnThisThread() - a0;
            mainThread += a;
            news += AllocationCounter::newCountOnThisThread() - n0;
            worst = std::max(worst, a);
            if (saveWrites() != writes0) ++flushFrames, inFlushFrames += a;
            if (game.drawn->texturesMade != t0) ++texFrames, inTexFrames += a;
        }
        if (trace) AllocationCounter::traceThisThread(false);
        SaveManager::Instance()->waitForWrites();
        state.counters["main_thread_allocations_per_frame"] = double(mainThread) / kFrames;
        state.counters["main_thread_new_per_frame"] = double(news) / kFrames;
        const size_t drawn = game.drawn->drawAllocations - draw0;
        state.counters["main_thread_drawing_per_frame"] = double(drawn) / kFrames;
        state.counters["main_thread_besides_drawing_per_frame"] = double(mainThread - drawn) / kFrames;
        state.counters["main_thread_worst_frame"] = double(worst);
        state.counters["flush_frames"] = double(flushFrames);
        state.counters["allocations_per_flush_frame"] = flushFrames ? double(inFlushFrames) / flushFrames : 0;
        // Frames that drew a picture at a size for the first time (no spare texture held it), and what
        // the other frames asked for.
        state.counters["texture_making_frames"] = double(texFrames);
        state.counters["main_thread_in_other_frames_per_frame"] = double(mainThread - inTexFrames) / kFrames;
        state.counters["all_threads_allocations_per_frame"] =
            double(AllocationCounter::heapBlocks() - all0) / kFrames;
    }
    AudioDevice::close();
}
BENCHMARK(LateGame_TappedFrameAllocations)->Arg(20)->Arg(90)->Unit(benchmark::kSecond)->Iterations(1);
