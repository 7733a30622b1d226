// Cost of one physics step for a coaster-like train: 5 box carts, 5 guide bodies and 14 six-axis joints
// (guide pins, guide-cart slides, couplings), the carts resting on a 2000-triangle static mesh.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"

// Counts the program's allocations, so a benchmark can report how many one step makes.
namespace {
std::atomic<long long> g_allocations{0};
// Kept out of line, so the compiler pairs no inlined new with this free.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {
std::shared_ptr<Mesh> Grid(int cellsX, int cellsZ, float cell) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<uint32_t> t;
    for (int i = 0; i <= cellsX; ++i)
        for (int k = 0; k <= cellsZ; ++k)
            v.push_back({(i - cellsX * 0.5f) * cell, 0.0f, (k - cellsZ * 0.5f) * cell});
    auto at = [&](int i, int k) { return static_cast<uint32_t>(i * (cellsZ + 1) + k); };
    for (int i = 0; i < cellsX; ++i)
        for (int k = 0; k < cellsZ; ++k) {
            t.insert(t.end(), {at(i, k), at(i, k + 1), at(i + 1, k)});
            t.insert(t.end(), {at(i + 1, k), at(i, k + 1), at(i + 1, k + 1)});
        }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

struct Train {
    std::vector<Rigidbody*> carts;
    std::vector<Transform*> guides;
    std::vector<ConfigurableJoint*> pins;
};

// The track mesh is always 2000 triangles; `cell` (m) sets how many of them lie under each cart.
Train BuildTrain(float cell) {
    GameObject::Create("Track")->AddComponent<MeshCollider>()->SetMesh(Grid(25, 40, cell));
    Train train;
    for (int i = 0; i < 5; ++i) {
        const Vector3 pos{0.0f, 0.3f, 4.0f - 2.0f * i};
        GameObject* cart = GameObject::Create("Cart");
        cart->transform()->SetPosition(pos);
        cart->AddComponent<BoxCollider>()->SetSize({1.0f, 0.6f, 1.6f});
        auto* rb = cart->AddComponent<Rigidbody>();
        rb->SetMass(10.0f);

        GameObject* guide = GameObject::Create("TrackCartGuide");
        guide->transform()->SetPosition(pos);
        auto* grb = guide->AddComponent<Rigidbody>();
        grb->SetDrag(0.0f);
        grb->SetAngularDrag(0.0f);
        auto* pin = guide->AddComponent<ConfigurableJoint>();
        pin->SetAllMotions(ConfigurableJointMotion::Locked);
        pin->SetSwapBodies(true);
        pin->SetConnectedBody(nullptr);
        auto* slide = guide->AddComponent<ConfigurableJoint>();
        slide->SetAllMotions(ConfigurableJointMotion::Locked);
        slide->SetZMotion(ConfigurableJointMotion::Free);
        slide->SetConnectedBody(rb);

        if (i > 0) {
            auto* coupling = cart->AddComponent<ConfigurableJoint>();
            coupling->SetXMotion(ConfigurableJointMotion::Locked);
            coupling->SetYMotion(ConfigurableJointMotion::Locked);
            coupling->SetZMotion(ConfigurableJointMotion::Locked);
            coupling->SetAnchor({0.0f, 0.0f, 1.0f});
            coupling->SetConnectedBody(train.carts.back());
        }
        train.carts.push_back(rb);
        train.guides.push_back(guide->transform());
        train.pins.push_back(pin);
    }
    train.carts[0]->SetVelocity({0.0f, 0.0f, 3.0f});
    return train;
}

// One fixed step as the game drives it: a spring force keeps the train rocking along its line; with
// reaim, every guide is moved to its cart and its pin re-aimed the way the cart does it.
void StepTrain(PhysicsWorld& world, Train& train, bool reaim) {
    Rigidbody* lead = train.carts[0];
    lead->AddForce({0.0f, 0.0f, -40.0f * lead->position().z});
    if (reaim)
        for (size_t i = 0; i < train.guides.size(); ++i) {
            train.guides[i]->SetPosition(train.carts[i]->position());
            train.pins[i]->SetConnectedBody(train.carts[i]);
            train.pins[i]->SetConnectedBody(nullptr);
        }
    world.FixedStep(0.02f);
}

void BM_TrainStepOnMesh(benchmark::State& state) {
    Engine engine;
    Train train = BuildTrain(static_cast<float>(state.range(1)));
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    const bool reaim = state.range(0) != 0;
    for (int i = 0; i < 50; ++i) StepTrain(world, train, reaim);
    for (auto _ : state) StepTrain(world, train, reaim);
    state.counters["bodies"] = 10;
    state.counters["joints"] = 14;
    state.SetLabel(reaim ? "guides re-aimed every step" : "plain step");
}
// Args: re-aim (0/1), mesh cell size in m.
BENCHMARK(BM_TrainStepOnMesh)->Args({0, 1})->Args({1, 1})->Args({1, 2})->Unit(benchmark::kMicrosecond);

// Contact and trigger dispatch once warm: 24 boxes resting on the ground, half of them inside a trigger
// volume whose listener hears every stay, each box with a listener of its own. Reports the step's
// allocations (C++ ones; Bullet's own pools are not counted), which should stay at none.
struct Listener : Behaviour {
    int stays = 0, enters = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnCollisionEnter(Collision&) override { ++enters; }
};

void BM_ContactDispatchStep(benchmark::State& state) {
    Engine engine;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    GameObject* volume = GameObject::Create("Volume");
    volume->transform()->SetPosition({-7.5f, 0.5f, 0.0f});
    auto* trigger = volume->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({15.0f, 3.0f, 30.0f});
    volume->AddComponent<Listener>();
    for (int i = 0; i < 24; ++i) {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetPosition({-15.0f + 2.5f * (i % 12), 0.5f, -5.0f + 5.0f * (i / 12)});
        box->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        box->AddComponent<Rigidbody>()->SetMass(1.0f);
        box->AddComponent<Listener>();
    }
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    for (int i = 0; i < 100; ++i) world.FixedStep(0.02f);
    const long long before = g_allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        world.FixedStep(0.02f);
        ++steps;
    }
    state.counters["allocs/step"] = steps ? double(g_allocations.load() - before) / double(steps) : 0.0;
}
BENCHMARK(BM_ContactDispatchStep)->Unit(benchmark::kMicrosecond);
}  // namespace
