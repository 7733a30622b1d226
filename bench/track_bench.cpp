// Cost of the track's hot paths: curve queries run per cart per physics step; mesh builds run whenever a
// piece changes (a switch, a lift), and a whole ride is built when a level loads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Mesh.h"
#include "track/Track.h"
#include "track/TrackCurve.h"
#include "track/TrackMeshGenerator.h"
#include "track/TrackSourceMeshes.h"

using namespace TarWhistle::Track;

namespace {

TrackCurve BendCurve() {
    return TrackCurve(CurveType::HermiteV2, SimpleTransform(Vector3(4, 2, 9), Quaternion::Euler(-15, 40, 30)),
                      TrackCurve::sqrt2, TrackCurve::sqrt2);
}

void BM_GetFraction(benchmark::State& state) {
    TrackCurve c = BendCurve();
    Vector3 p(1.5f, 1.2f, 4.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.GetFraction(p));
        p.x += 1e-6f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetFraction);

void BM_GetPointAt(benchmark::State& state) {
    TrackCurve c = BendCurve();
    float f = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.GetPointAt(f));
        f += 0.000123f;
        if (f > 1.0f) f = 0.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPointAt);

// What a cart asks per physics step: the nearest fraction of its predicted position, then the pose there.
void BM_CartStepQuery(benchmark::State& state) {
    TrackCurve c = BendCurve();
    Vector3 p(1.5f, 1.2f, 4.0f);
    for (auto _ : state) {
        float f = c.GetFraction(p);
        benchmark::DoNotOptimize(c.GetPointAt(Mathf::Clamp01(f)));
        p.z += 1e-6f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CartStepQuery);

Track* MakePiece(const SimpleTransform& end, const std::shared_ptr<Mesh>& rail,
                 const std::shared_ptr<Mesh>& tie) {
    Track* t = GameObject::Create("Piece")->AddComponent<Track>();
    t->SetTrackEnd(end);
    t->railMesh = rail;
    t->tieMesh = tie;
    return t;
}

void BM_GenerateMesh100(benchmark::State& state) {
    Engine engine;
    Track* t = MakePiece(SimpleTransform(Vector3(20, 10, 96), Quaternion::Euler(0, 30, 45)),
                         TrackSourceMeshes::MakeRailProfile(), TrackSourceMeshes::MakeTie());
    t->Curve();
    TrackMeshGenerator gen;
    gen.SetMeshes(t->railMesh, t->tieMesh);
    Mesh mesh;
    for (auto _ : state) gen.GenerateMesh(mesh, *t);
    state.counters["length"] = t->Length();
    state.counters["vertices"] = static_cast<double>(mesh.vertexCount());
}
BENCHMARK(BM_GenerateMesh100)->Unit(benchmark::kMicrosecond);

// A 2 km ride of 10-unit pieces that bend, climb and roll.
std::vector<Track*> MakeRide2km(float& total) {
    auto rail = TrackSourceMeshes::MakeRailProfile();
    auto tie = TrackSourceMeshes::MakeTie();
    std::vector<Track*> pieces;
    Track* prev = nullptr;
    total = 0.0f;
    for (int i = 0; total < 2000.0f; ++i) {
        float yaw = 25.0f * std::sin(i * 0.31f), pitch = 10.0f * std::sin(i * 0.17f),
              roll = 30.0f * std::sin(i * 0.23f);
        Track* t =
            MakePiece(SimpleTransform(Vector3(0.5f * std::sin(i * 0.7f), 0.3f * std::cos(i * 0.5f), 10.0f),
                                      Quaternion::Euler(pitch, yaw, roll)),
                      rail, tie);
        if (prev) {
            prev->TrackAbsoluteEnd().ApplyTo(*t->transform());
            prev->SetNextTrack(t);
            t->SetPrevTrack(prev);
        }
        total += t->Length();
        pieces.push_back(t);
        prev = t;
    }
    return pieces;
}

// Every piece dirty and its render mesh rebuilt (curve, table and mesh).
void BM_RebuildRide2kmMeshes(benchmark::State& state) {
    Engine engine;
    float total = 0.0f;
    std::vector<Track*> pieces = MakeRide2km(total);
    size_t vertices = 0;
    for (auto _ : state) {
        vertices = 0;
        for (Track* t : pieces) {
            t->SetDirty(true);
            t->GenerateMesh();
            vertices += t->generatedMesh->vertexCount();
        }
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
    state.counters["length"] = total;
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_RebuildRide2kmMeshes)->Unit(benchmark::kMillisecond);

// The same with each piece's mesh collider rebuilt too (the physics shape build dominates), as when a
// level loads.
void BM_RebuildRide2kmWithColliders(benchmark::State& state) {
    Engine engine;
    float total = 0.0f;
    std::vector<Track*> pieces = MakeRide2km(total);
    for (auto _ : state) {
        for (Track* t : pieces) {
            t->SetDirty(true);
            t->UpdatePath();
        }
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_RebuildRide2kmWithColliders)->Unit(benchmark::kMillisecond);

}  // namespace
