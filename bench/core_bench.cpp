// Frame cost of the engine core with many live behaviours.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"

namespace {
// Update does a single multiply-add, so the time measured is mostly the engine's cost of reaching
// each behaviour.
struct Spinner : Behaviour {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::deltaTime; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("S")->AddComponent<Spinner>();
    // One untimed frame first, to keep first-frame work out of the loop.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["behaviours"] = n;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The loop never ends, so the number of routines stays constant. A 0.1 s wait spans about six
// frames of 1/60 s, so most frames only find a routine still waiting.
struct Waiter : Behaviour {
    Coroutine Loop() {
        while (true) co_await WaitForSeconds{0.1f};
    }
    void Start() override { StartCoroutine(Loop()); }
};

void BM_FrameWithRoutines(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("W")->AddComponent<Waiter>();
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TransformWorldPosition(benchmark::State& state) {
    Engine engine;
    Transform* t = nullptr;
    // Each object is parented to the one before, the first to null, so t ends as the deepest of
    // four and its world position depends on three rotated ancestors.
    for (int i = 0; i < 4; ++i) {
        auto* go = GameObject::Create("T", t);
        go->transform()->localPosition = Vector3(1, 2, 3);
        go->transform()->localRotation = Quaternion::Euler(10, 20, 30);
        t = go->transform();
    }
    for (auto _ : state) benchmark::DoNotOptimize(t->position());
}
BENCHMARK(BM_TransformWorldPosition);
}  // namespace
