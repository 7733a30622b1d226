// Frame cost of the tween pass with many tweens running at once.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace {
// A mix like a busy menu: moves in both frames, scales, rotations and value callbacks, all looping
// so the count stays constant while timing.
void BM_TweenPassMixed(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    GameObject* parent = GameObject::Create("Canvas");
    parent->transform()->localPosition = Vector3(5, 0, 0);
    float sink = 0.0f;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Item", parent->transform());
        const float time = 0.5f + 0.001f * i;
        Tween t;
        switch (i % 5) {
            case 0: t = Tween::Move(go, {float(i), 1, 0}, time); break;
            case 1: t = Tween::MoveLocalY(go, 4000.0f, time).SetEase(EaseType::easeOutElastic); break;
            case 2: t = Tween::Scale(go, Vector3(2, 2, 2), time).SetEase(EaseType::easeOutBounce); break;
            case 3: t = Tween::RotateLocal(go, {0, 0, 50}, time).SetEase(EaseType::linear); break;
            default: t = Tween::Value(go, 0.0f, 1.0f, time, [&sink](float v) { sink += v; }); break;
        }
        t.SetLoopType(LoopType::pingPong);
    }
    engine.Frame(1.0f / 60.0f);
    TweenSystem& tweens = engine.Module<TweenSystem>();
    for (auto _ : state) {
        tweens.Tick(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["tweens"] = tweens.activeCount();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPassMixed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Whole frames, including starting and finishing: every tween is replaced as it lands.
void BM_FramesWithShortTweens(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objs;
    for (int i = 0; i < n; ++i) objs.push_back(GameObject::Create("Button"));
    int next = 0;
    for (auto _ : state) {
        for (int k = 0; k < n / 10; ++k) {
            GameObject* go = objs[next++ % n];
            Tween::PunchScale(go, {0.5f, 0.5f, 0}, 0.25f);
        }
        engine.Frame(1.0f / 60.0f);
    }
    state.counters["tweens"] = engine.Module<TweenSystem>().activeCount();
}
BENCHMARK(BM_FramesWithShortTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
