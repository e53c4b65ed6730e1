// Battle speed and allocation figures on the real game scene.
// Run: ./build/orvane_bench --benchmark_filter=Battle
#include "battle/CharaController.h"
#include "battle/MonsterController.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchPlay.h"
#include "game/GameManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderSystem.h"
#include "scene/GameScene.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {
// The game as the headless runner sets it up, on a fresh save in a folder of its own.
struct HeadlessGame {
    std::filesystem::path data;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;

    explicit HeadlessGame(double saveEvery) {
        data = std::filesystem::temp_directory_path() / ("orvane-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Paths::setData(data.string());
        Random::InitState(1);
        RenderSystem::setVisibilityOnly(true);
        auto b = std::make_unique<HeadlessBackend>(1080, 1920, 0.0f);
        backend = b.get();
        engine = std::make_unique<Engine>(std::move(b));
        GameSceneConfig config;
        config.headless = true;
        config.saveEvery = saveEvery;
        GameScene::build(engine->scene(), config);
        GameScene::setAutoMode(true);
    }
    ~HeadlessGame() {
        engine.reset();
        RenderSystem::setVisibilityOnly(false);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void runFor(double gameSeconds, double tapRate = 0) { playFor(*engine, *backend, gameSeconds, tapRate); }
};
} // namespace

// An hour of auto play from a new save (tutorial, deaths, reincarnations, gacha shows, a save every game
// minute as the headless runner makes): game seconds per wall second on one core.
static void Battle_HeadlessHourOfAutoPlay(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HeadlessGame>(60.0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        game->runFor(3600);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += 3600;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(Battle_HeadlessHourOfAutoPlay)->Unit(benchmark::kSecond)->Iterations(3);

// Once warm, a hit allocates nothing: a tap lands, its effect and number show, the monster's experience
// ball drops, flies and arrives at the bar, the hero gains it. Both fighters are made unkillable so every
// frame of the count is hits (a death, a new stage or a save write is not a hit).
static void Battle_HitAllocations(benchmark::State& state) {
    HeadlessGame game(1e9);
    game.runFor(180, 6); // past the tutorial; the pools grow to the size this rate needs
    GameManager* gm = GameManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        gm->monster_controller->status.max_hp = gm->monster_controller->status.hp = 1e15;
        gm->player_controller->status.max_hp = gm->player_controller->status.hp = 1e15;
        // The pools settle at this rate with nobody dying: a first 10 000 taps find their high marks.
        game.runFor(10000.0 / 6, 6);
        const double damageBefore = gm->monster_controller->damage_taken;
        const size_t before = AllocationCounter::count();
        state.ResumeTiming();
        game.runFor(10000.0 / 6, 6); // 10 000 taps
        state.PauseTiming();
        state.counters["allocations_per_hit"] =
            static_cast<double>(AllocationCounter::count() - before) / 10000.0;
        state.counters["damage_dealt"] = gm->monster_controller->damage_taken - damageBefore;
        state.ResumeTiming();
    }
}
BENCHMARK(Battle_HitAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);
