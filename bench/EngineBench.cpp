// Engine speed and allocation figures. Run: ./build/orvane_bench --benchmark_filter=Engine
#include "bench/AllocationCounter.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/HeadlessBackend.h"
#include "platform/Time.h"
#include "platform/Tweens.h"
#include <benchmark/benchmark.h>

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};

struct Pulse : Component {
    int ticks = 0;
    Routine pulse() {
        co_await NextFrame{};
        ++ticks;
    }
};

std::unique_ptr<Engine> makeEngine() {
    return std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
}
} // namespace

// 10 000 active objects with one updating component: the cost of a frame, per object.
static void Engine_FrameWith10000Objects(benchmark::State& state) {
    auto engine = makeEngine();
    for (int i = 0; i < 10000; ++i)
        engine->scene().CreateObject("o").AddComponent<Spinner>();
    engine->step();
    for (auto _ : state)
        engine->step();
    // items_per_second is objects updated per second; 1e9 / it is nanoseconds per object.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(Engine_FrameWith10000Objects)->Unit(benchmark::kMicrosecond);

// 1 000 tweens running at once: the cost of one frame.
static void Engine_FrameWith1000Tweens(benchmark::State& state) {
    auto engine = makeEngine();
    std::vector<GameObject*> objs;
    for (int i = 0; i < 1000; ++i)
        objs.push_back(&engine->scene().CreateObject("t"));
    for (auto* o : objs)
        Tweens::Move(o->transform(), {5, 5, 0}, 1e6f).SetLoops(-1, LoopType::Yoyo);
    engine->step();
    for (auto _ : state)
        engine->step();
}
BENCHMARK(Engine_FrameWith1000Tweens)->Unit(benchmark::kMicrosecond);

// Once warm, starting a routine or a tween must not touch the heap.
static void Engine_StartRoutineAndTweenAllocations(benchmark::State& state) {
    auto engine = makeEngine();
    auto& o = engine->scene().CreateObject("p");
    auto& p = o.AddComponent<Pulse>();
    for (int i = 0; i < 200; ++i) { // warm the pools
        p.StartCoroutine(p.pulse());
        Tweens::MoveX(o.transform(), 1, 0.01f).OnComplete([&p] { ++p.ticks; });
        engine->step();
    }
    size_t allocs = 0, starts = 0;
    for (auto _ : state) {
        size_t before = AllocationCounter::count();
        p.StartCoroutine(p.pulse());
        Tweens::MoveX(o.transform(), 1, 0.01f).OnComplete([&p] { ++p.ticks; });
        allocs += AllocationCounter::count() - before;
        ++starts;
        state.PauseTiming();
        engine->step();
        state.ResumeTiming();
    }
    state.counters["allocations_per_start"] = static_cast<double>(allocs) / static_cast<double>(starts);
}
BENCHMARK(Engine_StartRoutineAndTweenAllocations);
