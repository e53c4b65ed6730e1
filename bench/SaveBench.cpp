// What a save flush costs the frame: the records are copied on the main thread and everything else (their
// text, the checks, the disk) happens on the save writer's thread.
// Run: ./build/orvane_bench --benchmark_filter=Save
#include "battle/SoulController.h"
#include "data/Chara_Master.h"
#include "game/GameManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderSystem.h"
#include "save/SaveManager.h"
#include "scene/GameScene.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {
// A game with `souls` souls in its roster, on a save folder of its own.
struct SavedGame {
    std::filesystem::path data;
    std::unique_ptr<Engine> engine;

    explicit SavedGame(int souls) {
        data = std::filesystem::temp_directory_path() / ("orvane-savebench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Paths::setData(data.string());
        Random::InitState(1);
        RenderSystem::setVisibilityOnly(true);
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1080, 1920, 0.0f));
        GameSceneConfig config;
        config.headless = true;
        GameScene::build(engine->scene(), config);
        engine->step();
        GameManager* gm = GameManager::Instance();
        const Chara_Master* master = engine->scene().FindObjectOfType<Chara_Master>();
        for (const auto& [id, cs] : master->charaDictonary) {
            if (static_cast<int>(gm->soul_list.size()) >= souls) break;
            if (id >= 0 && !gm->soul_list.count(id)) gm->setNewSoul(id, cs);
        }
        engine->step();
        SaveManager::Instance()->waitForWrites();
    }
    ~SavedGame() {
        engine.reset();
        RenderSystem::setVisibilityOnly(false);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

// The main thread's part of one flush of all four game files.
void BM_SaveFlushMainThread(benchmark::State& state) {
    SavedGame game(static_cast<int>(state.range(0)));
    SaveManager& save = *SaveManager::Instance();
    for (auto _ : state) {
        save.saveAll();
        save.flushNow();
        state.PauseTiming();
        save.waitForWrites(); // each flush starts with an idle writer, as it would a second later
        state.ResumeTiming();
    }
    state.counters["souls"] = static_cast<double>(GameManager::Instance()->soul_list.size());
}
BENCHMARK(BM_SaveFlushMainThread)->Arg(100)->Unit(benchmark::kMicrosecond);

// The writer's part of the same flush: making the text, checking it reads back, and the disk.
void BM_SaveFlushWriterThread(benchmark::State& state) {
    SavedGame game(static_cast<int>(state.range(0)));
    SaveManager& save = *SaveManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        save.saveAll();
        save.flushNow();
        state.ResumeTiming();
        save.waitForWrites();
    }
}
BENCHMARK(BM_SaveFlushWriterThread)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace
