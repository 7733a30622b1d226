#pragma once
// The physics module: owns the simulation, steps it once per fixed step and raises the contact, trigger
// and joint-break callbacks. Created on first use through Engine::Module<PhysicsWorld>() (Physics and the
// components do that). One FixedStep:
//   1. apply pending changes (colliders, bodies, joints), teleports of moved transforms, kinematic targets;
//   2. one simulation step of dt;
//   3. write body poses back to their transforms;
//   4. joint-break notices (OnJointBreak, then the joint is destroyed);
//   5. trigger enter/stay/exit, then collision enter/exit, from the pairs touching after the step.
// Callbacks may destroy objects or change physics state; everything is looked up again through handles.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's world, created on first use; null without an engine.
    static PhysicsWorld* Get();
    // The current engine's world if it exists.
    static PhysicsWorld* Find();

    void FixedStep(float dt) override;
    void ObjectDestroyed(GameObject& obj) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, bool hitTriggers);

    int64_t stepCount() const { return steps_; }
    // Applies pending component changes now (done before every step and query).
    void Sync();

    // Engine-internal, called by the components.
    void Internal_BodyEnabled(Rigidbody* rb);
    void Internal_BodyDisabled(Rigidbody* rb);
    void Internal_BodySettingsChanged(Rigidbody* rb);
    void Internal_ColliderEnabled(Collider* c);
    void Internal_ColliderDisabled(Collider* c);
    void Internal_ColliderChanged(Collider* c);
    void Internal_JointEnabled(Joint* j);
    void Internal_JointDisabled(Joint* j);
    void Internal_JointChanged(Joint* j);
    struct Impl;

private:
    // The bodies' own code reaches the world's internals through this one door.
    friend struct PhysicsWorldAccess;
    Impl& Internal_Impl() { return *impl_; }
    void BreakJoints();
    void DispatchContacts();

    std::unique_ptr<Impl> impl_;
    int64_t steps_ = 0;
};
