#pragma once
// A body simulated by the physics world. Its pose is the object's transform: the world writes the body's
// pose back after every fixed step, and a transform moved by game code between steps teleports the body
// (velocity kept). The body frame is the transform's origin and rotation; the centre of mass sits at the
// origin. Colliders on this object and on children without a body of their own form its shape; a body
// without any collider rotates like a unit cube of its mass.
//
// Settings are Get/Set pairs (`mass()` / `SetMass(kg)`), applied at once when the body is in the world.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

struct PhysicsBodyRecord;
class PhysicsWorld;

enum class ForceMode {
    Force,           // N, spread over the next step
    Acceleration,    // m/s², spread over the next step, mass ignored
    Impulse,         // N·s, applied at once
    VelocityChange,  // m/s, applied at once, mass ignored
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Frozen axes are world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    // kg, > 0 (smaller values are raised to 1e-7). Changing it keeps the velocity.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // 1/s; the velocity decays by e^(-drag·t). Defaults 0 and 0.05.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // A kinematic body ignores forces and gravity, is moved only by its transform or MovePosition /
    // MoveRotation, and pushes dynamic bodies out of its way.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Stored for renderers; poses are written once per step either way.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    // Off: the body takes part in no contacts and no trigger events.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    // Constraint solver iterations for this body's joints; 0 uses the world's default (10).
    int solverIterations() const { return solverIterations_; }
    void SetSolverIterations(int n);

    // m/s and rad/s in world space. Setting wakes the body.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // World pose of the body. Setting teleports body and transform at once.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 worldCenterOfMass() const { return position(); }
    // Kinematic: the pose to reach at the end of the next step (contacts see the motion). Dynamic: a
    // teleport.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    // N·m (or the mode's unit per axis) about world axes.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, applied at the point of the body's colliders nearest to it,
    // fading linearly to 0 at `explosionRadius` (0: no fall-off) and tilted upwards by pretending the
    // explosion sits `upwardsModifier` m lower.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // m/s of the body's material at a world point (linear plus angular part).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Engine-internal.
    PhysicsBodyRecord* Internal_Record() const { return rec_; }
    void Internal_SetRecord(PhysicsBodyRecord* r) { rec_ = r; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    int solverIterations_ = 0;
    PhysicsBodyRecord* rec_ = nullptr;  // owned by the world while the body is in it
};
