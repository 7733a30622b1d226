#pragma once
// Builds small rides (pieces chained end to start) and carts on a headless engine, and steps physics.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "track/Track.h"
#include "track/TrackCart.h"
#include "track/TrackSourceMeshes.h"

namespace tt = TarWhistle::Track;

class RideFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->Module<PhysicsWorld>();
    }

    // A piece starting at `start` with its end at `endLocal` (relative to its start).
    tt::Track* Piece(const std::string& name, const tt::SimpleTransform& start, const tt::SimpleTransform& endLocal,
                     bool withMesh = true) {
        BuildScope scope;
        auto* go = GameObject::Create(name);
        start.ApplyTo(*go->transform());
        auto* t = go->AddComponent<tt::Track>();
        t->endTransform = endLocal;
        if (withMesh) {
            static auto rail = tt::TrackSourceMeshes::MakeRailProfile();
            static auto tie = tt::TrackSourceMeshes::MakeTie();
            t->railMesh = rail;
            t->tieMesh = tie;
        }
        return t;
    }

    // Chains pieces: each next one starts at the previous one's world end.
    tt::Track* Append(tt::Track* prev, const std::string& name, const tt::SimpleTransform& endLocal) {
        tt::Track* t = Piece(name, prev->TrackAbsoluteEnd(), endLocal);
        prev->SetNextTrack(t);
        t->SetPrevTrack(prev);
        return t;
    }

    // A cart body on a piece at a fraction of its curve, facing along it.
    tt::TrackCart* Cart(const std::string& name, tt::Track* on, float fraction, float speed = 0.0f,
                        bool gravity = false, float mass = 1.0f) {
        tt::SimpleTransform pose = *on->transform() * on->Curve().GetPointAt(fraction);
        std::optional<BuildScope> scope;
        scope.emplace();
        auto* go = GameObject::Create(name);
        pose.ApplyTo(*go->transform());
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        rb->SetDrag(0.0f);
        rb->SetAngularDrag(0.0f);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(Vector3(1.0f, 0.6f, 1.6f));
        box->SetCenter(Vector3(0.0f, 0.5f, 0.0f));
        auto* cart = go->AddComponent<tt::TrackCart>();
        cart->_currentTrack = on;
        scope.reset();
        rb->SetVelocity(pose.forward() * speed);
        return cart;
    }

    static float Speed(tt::TrackCart* c) { return c->GetComponent<Rigidbody>()->velocity().magnitude(); }

    void Steps(int n) { engine->RunFrames(n, Time::fixedDeltaTime); }
    void SimSeconds(float s) { Steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
};
