// Renderer scene walk and model building costs.
#include <benchmark/benchmark.h>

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

}  // namespace
