// Cost of riding: one cart's own fixed-step work, and a whole fixed step of a 5-cart train with Bullet.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "track/Track.h"
#include "track/TrackCart.h"
#include "track/TrackSourceMeshes.h"

namespace tt = TarWhistle::Track;

namespace {
// The using-declaration makes FixedUpdate public here, so a benchmark can call the cart's step
// directly instead of going through an engine frame.
struct BenchCart : tt::TrackCart {
    using tt::TrackCart::FixedUpdate;
};

// Builds a chain of 40 linked pieces and puts the carts on the second one. The engine is a member
// initialised before the constructor body runs, so it already exists when the first object is
// created; carts holds plain pointers that this struct never deletes.
struct Ride {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<BenchCart*> carts;

    explicit Ride(int cartCount) {
        engine->Module<PhysicsWorld>();
        auto rail = tt::TrackSourceMeshes::MakeRailProfile();
        auto tie = tt::TrackSourceMeshes::MakeTie();
        tt::Track* prev = nullptr;
        std::vector<tt::Track*> pieces;
        // Running pose: each piece is placed here, then its own absolute end becomes the start of
        // the next, so endTransform has to be set before TrackAbsoluteEnd is read.
        tt::SimpleTransform at;
        for (int i = 0; i < 40; ++i) {
            auto* go = GameObject::Create("P" + std::to_string(i));
            at.ApplyTo(*go->transform());
            auto* t = go->AddComponent<tt::Track>();
            // Gentle alternating curves with some climb.
            t->endTransform = tt::SimpleTransform(Vector3(i % 2 ? 3.0f : -3.0f, 0.5f, 20.0f),
                                                  Quaternion::Euler(0, i % 2 ? 15.0f : -15.0f, 0));
            t->railMesh = rail;
            t->tieMesh = tie;
            if (prev) {
                // Links are set in both directions, since neither call here is relied on to set
                // the other.
                prev->SetNextTrack(t);
                t->SetPrevTrack(prev);
            }
            at = t->TrackAbsoluteEnd();
            prev = t;
            pieces.push_back(t);
        }
        prev->outOfTrack = tt::EndOfLineBehavior::ContinueStraight;
        for (int i = 0; i < cartCount; ++i) {
            tt::Track* on = pieces[1];
            // Carts are spaced by curve fraction, lead cart first: five carts get 0.9, 0.72, 0.54,
            // 0.36 and 0.18. A seventh would fall below 0, off the start of the piece.
            tt::SimpleTransform pose = *on->transform() * on->Curve().GetPointAt(0.9f - 0.18f * i);
            BuildScope scope;
            auto* go = GameObject::Create("Cart" + std::to_string(i + 1));
            pose.ApplyTo(*go->transform());
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            auto* box = go->AddComponent<BoxCollider>();
            box->SetSize(Vector3(1.0f, 0.6f, 1.6f));
            box->SetCenter(Vector3(0, 0.5f, 0));
            auto* c = go->AddComponent<BenchCart>();
            c->_currentTrack = on;
            *on->acceleration = tt::SpeedAndForce(8.0f, 20.0f, tt::ActDirection::Forward);
            carts.push_back(c);
        }
        // Five untimed steps, so the first frames after creation stay out of the measurements.
        for (int i = 0; i < 5; ++i) engine->Frame(Time::fixedDeltaTime);
    }
};

void BM_CartOwnFixedStep(benchmark::State& state) {
    Ride ride(1);
    BenchCart* cart = ride.carts[0];
    // FixedUpdate is called outside Engine::Frame, so the flag is set by hand. It is static and
    // outlives this benchmark, hence the reset after the loop.
    Time::inFixedTimeStep = true;
    for (auto _ : state) cart->FixedUpdate();
    Time::inFixedTimeStep = false;
}
BENCHMARK(BM_CartOwnFixedStep)->Unit(benchmark::kMicrosecond);

void BM_TrainWholeFixedStep(benchmark::State& state) {
    Ride ride(5);
    for (auto _ : state) ride.engine->Frame(Time::fixedDeltaTime);  // one fixed step: carts + Bullet
    // A check on the result: below 5 means that some carts ended without a current track, so the
    // timing covers less riding.
    state.counters["onTrack"] = static_cast<double>(
        std::count_if(ride.carts.begin(), ride.carts.end(), [](BenchCart* c) { return c->CurrentTrack() != nullptr; }));
}
// The track is finite, so a fixed iteration count keeps the simulated ride equally long however
// fast the machine is.
BENCHMARK(BM_TrainWholeFixedStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);
}  // namespace
