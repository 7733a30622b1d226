#pragma once
// A headless engine plus helpers that build small physics scenes and step them by fixed steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

// Counts the physics callbacks its object hears and remembers who they came from.
struct PhysicsProbe : Behaviour {
    int triggerEnters = 0, triggerExits = 0, triggerStays = 0, collisionEnters = 0, collisionExits = 0,
        jointBreaks = 0;
    float lastBreakForce = 0.0f;
    std::vector<std::string> enteredBy;  // names of the other colliders' objects
    std::string lastCollisionObject;
    Collision lastCollision;
    std::function<void(Collider&)> onTriggerEnter;
    std::function<void()> onFixed;

    void FixedUpdate() override {
        if (onFixed) onFixed();
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        enteredBy.push_back(other.gameObject()->name);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
    void OnCollisionEnter(Collision& c) override {
        ++collisionEnters;
        lastCollisionObject = c.gameObject ? c.gameObject->name : "";
        lastCollision = c;
    }
    void OnCollisionExit(Collision&) override { ++collisionExits; }
    void OnJointBreak(float f) override {
        ++jointBreaks;
        lastBreakForce = f;
    }
};

// A flat grid in the XZ plane at height y, cells x cells of the given size, centred on the origin, two
// triangles per cell wound to face up.
inline std::shared_ptr<Mesh> GridMesh(int cellsX, int cellsZ, float cell, float y = 0.0f) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<uint32_t> t;
    const float x0 = -0.5f * cellsX * cell, z0 = -0.5f * cellsZ * cell;
    for (int i = 0; i <= cellsX; ++i)
        for (int k = 0; k <= cellsZ; ++k) v.push_back({x0 + i * cell, y, z0 + k * cell});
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

class PhysicsFixture : public EngineFixture {
protected:
    // Advances by whole fixed steps (one frame per step).
    void Steps(int n) { engine->RunFrames(n, Time::fixedDeltaTime); }

    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size = Vector3::one,
                    Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    Rigidbody* Body(GameObject* go, float mass = 1.0f) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    // A static slab whose top face is at y = 0.
    GameObject* Ground(const std::string& name = "Ground") {
        return Box(name, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }
};
