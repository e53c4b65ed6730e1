// The soul list on the real game scene: a hundred souls scrolled by the mouse wheel through the event
// system, the rows recycled and refilled as they go.
// Run: ./build/orvane_bench --benchmark_filter=SoulList
#include "battle/CharaController.h"
#include "battle/MonsterController.h"
#include "bench/AllocationCounter.h"
#include "game/GameManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/Graphic.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "scene/GameScene.h"
#include "ui/InfiniteScroll.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {
// The game with a hundred souls and both fighters unkillable, so every frame measured is a battle frame.
struct SoulListGame {
    std::filesystem::path data;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;
    InfiniteScroll* list = nullptr;
    Vector2 viewMiddle{};
    int direction = -1;
    int steps = 0;

    enum class DrawLists { Built, Skipped };
    explicit SoulListGame(DrawLists drawLists) {
        data = std::filesystem::temp_directory_path() / ("orvane-bench-souls-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Paths::setData(data.string());
        Random::InitState(1);
        RenderSystem::setVisibilityOnly(drawLists == DrawLists::Skipped);
        auto b = std::make_unique<HeadlessBackend>(1080, 1920, 0.0f);
        backend = b.get();
        engine = std::make_unique<Engine>(std::move(b));
        GameSceneConfig config;
        config.headless = true;
        config.saveEvery = 1e9;
        GameScene::build(engine->scene(), config);
        engine->runFrames(2);
        GameManager& gm = *GameManager::Instance();
        gm.player_controller->tutorial_window->SetActive(false);
        const Chara_Status hero = gm.player_controller->status;
        for (int i = 0; i < 100; ++i) {
            Chara_Status cs = hero;
            cs.id = i < 60 ? i : 1000 + i; // real characters first, then made-up ids with no passive skill
            cs.level = 1 + i * 7;
            cs.break_through = i % 4;
            gm.setNewSoul(cs.id, cs);
        }
        for (auto* c : {static_cast<CharaParent*>(gm.player_controller.get()),
                        static_cast<CharaParent*>(gm.monster_controller.get())}) {
            c->status.max_hp = c->status.hp = 1e15;
        }
        runFor(5);
    }
    ~SoulListGame() {
        engine.reset();
        RenderSystem::setVisibilityOnly(false);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void runFor(double seconds, bool scroll = false) {
        const double end = Time::unscaledTimeAsDouble() + seconds;
        while (Time::unscaledTimeAsDouble() + 1e-9 < end) {
            if (scroll) wheel();
            engine->step();
        }
    }
    void open() {
        for (auto& o : engine->scene().objects())
            if (o->name == "SoulTab") o->GetComponent<Button>()->Press();
        runFor(1);
        list = engine->scene().FindObjectOfType<InfiniteScroll>();
        const Rect r = list->gameObject().parent()->GetComponent<Graphic>()->screenRect();
        viewMiddle = {r.x + r.width / 2, r.y + r.height / 2};
    }
    // One wheel step a frame, down the whole list and back up again.
    void wheel() {
        Input::setMousePosition(viewMiddle);
        Input::queueWheel(static_cast<float>(direction));
        if (++steps == 300) {
            steps = 0;
            direction = -direction;
        }
    }
};
} // namespace

// Wall time of a battle frame, without and with the soul list open and scrolling. Argument 0: the draw
// lists are built each frame, as on a screen (only the drawing itself is left out); 1: as the headless
// runner plays, without them.
static void SoulList_FrameCostAgainstABattleFrame(benchmark::State& state) {
    SoulListGame game(state.range(0) == 0 ? SoulListGame::DrawLists::Built
                                          : SoulListGame::DrawLists::Skipped);
    double battle = 0, still = 0, scrolling = 0;
    for (auto _ : state) {
        game.runFor(2);
        auto t0 = std::chrono::steady_clock::now();
        game.runFor(10);
        battle += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!game.list) game.open();
        t0 = std::chrono::steady_clock::now();
        game.runFor(10);
        still += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game.runFor(2, true);
        t0 = std::chrono::steady_clock::now();
        game.runFor(10, true);
        scrolling += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Back to the battle alone for the next round.
        for (auto& o : game.engine->scene().objects())
            if (o->name == "SoulListWindow") o->SetActive(false);
        game.runFor(1);
        game.list = nullptr;
    }
    const double frames = 600.0 * static_cast<double>(state.iterations());
    state.counters["battle_frame_us"] = battle / frames * 1e6;
    state.counters["open_still_frame_us"] = still / frames * 1e6;
    state.counters["scrolling_frame_us"] = scrolling / frames * 1e6;
    state.counters["ratio"] = scrolling / battle; // the limit is 1.2
}
BENCHMARK(SoulList_FrameCostAgainstABattleFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Once warm (the list scrolled down and back once), scrolling allocates nothing and keeps its nine rows.
// The battle is paused for the count, so only the list's own work is counted.
static void SoulList_ScrollingAllocations(benchmark::State& state) {
    SoulListGame game(SoulListGame::DrawLists::Built);
    game.open();
    game.runFor(11, true); // the whole way down and back up: every row has shown long and short texts
    GameManager::Instance()->is_game_wait = true;
    game.runFor(1, true);
    for (auto _ : state) {
        const int movedBefore = game.list->currentItemNo;
        const size_t before = AllocationCounter::count();
        game.runFor(10, true); // 600 frames, 600 wheel steps
        state.counters["allocations_per_frame"] =
            static_cast<double>(AllocationCounter::count() - before) / 600.0;
        state.counters["rows"] = static_cast<double>(game.list->itemList.size());
        state.counters["first_row_moved_by"] = game.list->currentItemNo - movedBefore;
    }
}
BENCHMARK(SoulList_ScrollingAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);
