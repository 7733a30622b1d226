// Renderer scene walk and model building costs, and a ride drawn frame by frame in a window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameStartup.h"
#include "platform/Platform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/SceneRegistry.h"
#include "support/XvfbServer.h"

#include "content/models/MeshBuilder.h"
#include "content/models/ProceduralModels.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace {

// One headless frame over a grid of renderers, about half of them outside the view.
void BM_HeadlessSceneWalk(benchmark::State& state) {
    Engine engine(EngineConfig{true});
    Renderer* renderer = engine.AddModule(Renderer::Create(true));
    MeshBuilder b;
    b.AddBox(Vector3::zero, Vector3::one);
    auto mesh = b.Build("Box");
    const int count = static_cast<int>(state.range(0));
    {
        BuildScope scope;
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("R" + std::to_string(i));
            go->transform()->SetPosition(Vector3(static_cast<float>(i % 50) * 3 - 75, 0, static_cast<float>(i / 50) * 3 - 30));
            go->AddComponent<MeshFilter>()->mesh = mesh;
            go->AddComponent<MeshRenderer>();
        }
        GameObject* cam = GameObject::Create("Cam");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition(Vector3(0, 10, -40));
        cam->transform()->LookAt(Vector3(0, 0, 0));
    }
    engine.Frame(0.0f);
    for (auto _ : state) {
        renderer->Render();
        benchmark::DoNotOptimize(renderer->stats().visibleRenderers);
    }
    state.counters["visible"] = renderer->stats().visibleRenderers;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HeadlessSceneWalk)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_BuildCoasterCar(benchmark::State& state) {
    const int design = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(BuildCoasterCarMesh(design));
}
BENCHMARK(BM_BuildCoasterCar)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

void BM_BuildTerrainPatch(benchmark::State& state) {
    TerrainSettings s;
    s.resolution = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(BuildTerrainPatch(s));
}
BENCHMARK(BM_BuildTerrainPatch)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// Every prefab from scratch (meshes not cached), as the first load of a scene pays it.
void BM_BuildAllPrefabs(benchmark::State& state) {
    Engine engine(EngineConfig{true});
    for (auto _ : state) {
        Resources::Clear();
        RegisterProceduralModels();
        for (const auto& name : ProceduralPrefabNames()) benchmark::DoNotOptimize(Resources::Instantiate(name));
        state.PauseTiming();
        for (GameObject* root : engine.RootObjects()) Object::DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAllPrefabs)->Unit(benchmark::kMillisecond);

// Theme 1 level 2 as the autoplay driver plays it (the same presses every run, fixed 1/60 s steps), drawn in
// a 1280 x 720 window at medium quality: each frame's wall time from the first frame after the level's
// intro, and the mean draws, triangles and state changes of each pass. Arg 1: the renderer's savings on;
// 0: off (--plain-render). Needs a display: without DISPLAY it starts its own Xvfb.
void BM_WindowedRide(benchmark::State& state) {
    static XvfbServer xvfb;  // one for the whole run: the display it names outlives each benchmark
    static const bool display = std::getenv("DISPLAY") || xvfb.Start();
    if (!display) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    for (auto _ : state) {
        state.PauseTiming();
        PlayerPrefs::UseMemoryOnly();
        Log::SetConsoleLevel(LogLevel::Error);
        InstallGameStartup();
        auto platform = std::make_unique<Platform>(PlatformOptions{false, 1280, 720});
        if (platform->headless() || !platform->renderer()) {
            state.SkipWithError("no GL window");
            return;
        }
        Renderer* renderer = platform->renderer();
        if (state.range(0) == 0) renderer->optimisations = RenderOptimisations::None();
        QualitySettings::vSyncCount = 0;
        RegisterGameScenes();
        QualitySettings::SetQualityLevel(3);
        AutoplayOptions o;
        o.theme = 1;
        o.levels = {2};
        std::ostringstream out;
        o.out = &out;
        AutoplayDriver driver(o);
        std::vector<double> ms;
        double sums[3][3] = {};
        int keptRedraws = 0;
        int64_t frame = 0;
        constexpr int64_t kSkip = 300;  // loading and the first seconds
        while (!driver.done() && frame < kSkip + 900) {
            const auto t0 = std::chrono::steady_clock::now();
            platform->engine().Frame(1.0f / 60.0f);
            driver.Frame();
            const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (++frame <= kSkip) continue;
            ms.push_back(took);
            const RenderStats& s = renderer->stats();
            const PassStats* passes[3] = {&s.mainPass, &s.shadowPass, &s.uiPass};
            for (int p = 0; p < 3; ++p) {
                sums[p][0] += passes[p]->draws;
                sums[p][1] += static_cast<double>(passes[p]->triangles);
                sums[p][2] += passes[p]->stateChanges;
            }
            keptRedraws += s.staticShadowsDrawn ? 1 : 0;
        }
        platform.reset();
        state.ResumeTiming();
        if (ms.empty()) {
            state.SkipWithError("the ride ended before it was measured");
            return;
        }
        const double n = static_cast<double>(ms.size());
        double total = 0;
        for (double v : ms) total += v;
        std::sort(ms.begin(), ms.end());
        state.counters["frames"] = n;
        state.counters["mean_ms"] = total / n;
        state.counters["p95_ms"] = ms[static_cast<size_t>(std::ceil(0.95 * n)) - 1];
        const char* names[3] = {"main", "shadow", "ui"};
        for (int p = 0; p < 3; ++p) {
            state.counters[std::string(names[p]) + "_draws"] = sums[p][0] / n;
            state.counters[std::string(names[p]) + "_ktris"] = sums[p][1] / n / 1000.0;
            state.counters[std::string(names[p]) + "_changes"] = sums[p][2] / n;
        }
        state.counters["kept_redraws"] = keptRedraws;
    }
}
BENCHMARK(BM_WindowedRide)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
