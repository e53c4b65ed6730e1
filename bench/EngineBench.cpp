// Engine speed and allocation figures. Run: ./build/orvane_bench --benchmark_filter=Engine
#include "bench/AllocationCounter.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweens.h"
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

// Balls falling the way a battle drops them (one launch force, a floor, 2-4 s in the air and on the
// ground, then taken out of the simulation and dropped again): the physics cost of a frame per ball.
// A young battle keeps about six such balls in the air; with 100 souls about fifty are out at once, forty
// of them awake.
static void Engine_PhysicsFrameWithFallingBalls(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    auto engine = makeEngine();
    Random::InitState(7);
    auto& floor = engine->scene().CreateObject("floor");
    floor.transform().setLocalPosition({0, -320, 0});
    auto& fb = floor.AddComponent<Rigidbody2D>();
    fb.bodyType = BodyType2D::Static;
    fb.shape = Shape2D::Box;
    fb.size = {3000, 40};
    if (auto* physics = PhysicsWorld::current())
        physics->velocityIterations = 3; // as the battle field sets it
    struct Ball {
        Rigidbody2D* body;
        int framesLeft;
    };
    std::vector<Ball> list;
    for (int i = 0; i < balls; ++i) {
        auto& o = engine->scene().CreateObject("ball");
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.size = {28, 28};
        rb.group = 1;
        rb.touchesStaticOnly = true;
        rb.bounciness = 0.35f;
        rb.freezeRotation = true;
        list.push_back({&rb, 0});
    }
    auto launch = [](Ball& b) {
        b.body->setSimulated(false);
        b.body->transform().setPosition({-220, 20, 0});
        b.body->setSimulated(true);
        b.body->setVelocity({0, 0});
        b.body->AddForce({static_cast<float>(Random::Range(-7000, 16000)),
                          static_cast<float>(Random::Range(15000, 40000))});
        b.framesLeft = 120 + Random::Range(0, 121);
    };
    engine->step();
    for (auto _ : state) {
        for (auto& b : list)
            if (--b.framesLeft <= 0) launch(b);
        engine->step();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * balls);
}
BENCHMARK(Engine_PhysicsFrameWithFallingBalls)
    ->Arg(0)
    ->Arg(1)
    ->Arg(6)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
