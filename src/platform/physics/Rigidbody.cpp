/*
 * Stores a body's settings and forwards changes, forces and teleports to the Bullet body that the
 * physics world keeps for it. The link is rec_, the world's record, which is null while the
 * component is not registered. Settings are kept in members whether or not there is a record,
 * while velocities and forces live only in the Bullet body, so setting them without a record is
 * silently dropped. Pose setters write the transform first and then copy the result into a dynamic
 * body; for a kinematic one, MovePosition and MoveRotation leave a target in the record for the
 * next step.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

// PhysicsWorld names this struct as a friend, which is what lets this file call its private
// Internal_Impl().
struct PhysicsWorldAccess {
    static PhysicsWorld::Impl& Of(PhysicsWorld& w) { return w.Internal_Impl(); }
};

namespace {
// Changes go to the world the body is registered with, whichever engine is current.
PhysicsWorld::Impl* WorldImpl(PhysicsBodyRecord* r) {
    return r ? &PhysicsWorldAccess::Of(*r->world) : nullptr;
}
}  // namespace

Rigidbody::Rigidbody() {
    SetCallbacks(0);
}

Rigidbody::~Rigidbody() {
    // The record holds a raw pointer back to this component, so a body still registered has to
    // leave the world before its memory goes.
    if (rec_) rec_->world->Internal_BodyDisabled(this);
}

void Rigidbody::OnEnable() {
    // Get() returns null without an engine; the body then stays unregistered.
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Internal_BodyEnabled(this);
}

void Rigidbody::OnDisable() {
    // Goes through the record's own world, not Get(), because another engine may be current by
    // now.
    if (rec_) rec_->world->Internal_BodyDisabled(this);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats a mass of 0 as a static body, so the mass is kept above it.
    mass_ = std::max(kg, 1e-7f);
    if (!rec_) return;
    if (auto* w = WorldImpl(rec_)) {
        w->UpdateMassProps(*rec_);
        rec_->body->activate();
    }
}

void Rigidbody::SetDrag(float perSecond) {
    drag_ = std::max(0.0f, perSecond);
    if (rec_)
        if (auto* w = WorldImpl(rec_)) w->ApplyBodySettings(*rec_);
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
    if (rec_)
        if (auto* w = WorldImpl(rec_)) w->ApplyBodySettings(*rec_);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (rec_)
        if (auto* w = WorldImpl(rec_)) w->ApplyBodySettings(*rec_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (rec_)
        if (auto* w = WorldImpl(rec_)) w->ApplyBodySettings(*rec_);
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (rec_) rec_->world->Internal_BodySettingsChanged(this);
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (detectCollisions_ == on) return;
    detectCollisions_ = on;
    if (rec_) rec_->world->Internal_BodySettingsChanged(this);
}

void Rigidbody::SetSolverIterations(int n) {
    solverIterations_ = std::max(0, n);
    if (rec_) rec_->world->Internal_BodySettingsChanged(this);
}

Vector3 Rigidbody::velocity() const {
    return rec_ ? FromBt(rec_->body->getLinearVelocity()) : Vector3::zero;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // A kinematic body gets its velocity from its sweep, so a value set here is ignored, not
    // remembered for when it turns dynamic.
    if (!rec_ || isKinematic_) return;
    rec_->body->setLinearVelocity(ToBt(v));
    rec_->body->activate();
}

Vector3 Rigidbody::angularVelocity() const {
    return rec_ ? FromBt(rec_->body->getAngularVelocity()) : Vector3::zero;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!rec_ || isKinematic_) return;
    rec_->body->setAngularVelocity(ToBt(w));
    rec_->body->activate();
}

// The transform is the body's pose between steps (teleports included).
Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    // A kinematic body is left alone here: only its transform moves, and the world picks that up
    // before its next step.
    if (rec_ && !isKinematic_) {
        btTransform pose = rec_->body->getWorldTransform();
        // Read back from the transform, not taken from p, so that body and transform hold exactly
        // the same value.
        pose.setOrigin(ToBt(transform()->position()));
        rec_->body->setWorldTransform(pose);
        // Bullet derives the motion state from the interpolation pose, so a stale one would bring
        // the old position back. All three copies of the pose have to move together.
        rec_->body->setInterpolationWorldTransform(pose);
        rec_->motion->setWorldTransform(pose);
        rec_->writtenPosition = transform()->position();
        rec_->body->activate();
    }
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (rec_ && !isKinematic_) {
        btTransform pose = rec_->body->getWorldTransform();
        pose.setRotation(ToBt(transform()->rotation()));
        rec_->body->setWorldTransform(pose);
        rec_->body->setInterpolationWorldTransform(pose);
        rec_->motion->setWorldTransform(pose);
        rec_->writtenRotation = transform()->rotation();
        rec_->body->activate();
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!rec_ || !isKinematic_) {
        SetPosition(p);
        return;
    }
    rec_->hasMovePosition = true;
    rec_->movePosition = p;
    // A target is a whole pose, so the half not asked for is filled with the current rotation. A
    // rotation already requested is kept, which lets the two Move calls come in either order.
    if (!rec_->hasMoveRotation) rec_->moveRotation = transform()->rotation();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!rec_ || !isKinematic_) {
        SetRotation(q);
        return;
    }
    rec_->hasMoveRotation = true;
    rec_->moveRotation = q.normalized();
    if (!rec_->hasMovePosition) rec_->movePosition = transform()->position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!rec_ || isKinematic_) return;
    btRigidBody& b = *rec_->body;
    // Bullet does not integrate forces on a sleeping body, so it is woken first.
    b.activate();
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Scaling by the mass cancels Bullet's division by it: 3 m/s² on 2 kg becomes 6 N,
            // which again gives 3 m/s².
            b.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(ToBt(force * mass_));
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(transform()->rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!rec_ || isKinematic_) return;
    btRigidBody& b = *rec_->body;
    b.activate();
    // Turns an angular acceleration into the torque that causes it, axis by axis of the inertia frame.
    auto inertiaTimes = [&](const Vector3& alpha) {
        const btMatrix3x3& basis = b.getWorldTransform().getBasis();
        // The transpose of a rotation is its inverse, so this takes the vector from world axes
        // into the body's inertia axes.
        btVector3 local = basis.transpose() * ToBt(alpha);
        const btVector3& inv = b.getInvInertiaDiagLocal();
        // Dividing by the inverse inertia multiplies by the inertia: 3 rad/s² with an inverse of
        // 0.5 gives 6 N·m. An inverse of 0 marks an axis that cannot turn; it gets no torque, and
        // the division by zero is avoided.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        return basis * local;
    };
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            b.applyTorque(inertiaTimes(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the angular factor that Bullet applies to
            // torques, so it is multiplied in here; otherwise a locked axis would start to spin.
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque) * b.getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(transform()->rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!rec_ || isKinematic_) return;
    btRigidBody& b = *rec_->body;
    b.activate();
    // Bullet expects the point as a world-space offset from the centre of mass. The mass scaling
    // below fixes only the linear change; the spin still depends on the inertia.
    btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(ToBt(force * mass_), rel);
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!rec_ || isKinematic_) return;
    const Vector3 com = FromBt(rec_->body->getCenterOfMassPosition());
    // Nearest point of the body's colliders; the centre of mass when the blast is inside one.
    Vector3 p = com;
    float best = Mathf::Infinity;
    // Without solid colliders the loop does nothing, best stays infinite and the push acts at the
    // centre of mass.
    for (PhysicsColliderRecord* c : rec_->children) {
        Vector3 q = c->collider->ClosestPoint(explosionPosition);
        float d = (q - explosionPosition).sqrMagnitude();
        if (d < best) best = d, p = q;
    }
    // A nearest point equal to the blast point (within a micrometre) means the blast is inside a
    // collider and gives no direction, so distance and direction are taken from the centre of mass
    // instead.
    if (best < 1e-12f) p = com;
    const float d = Vector3::Distance(p, explosionPosition);
    if (explosionRadius > 0.0f && d > explosionRadius) return;
    // With a force of 100, a radius of 10 and a distance of 4, the fall-off is 0.6 and the push
    // 60. A radius of 0 or less means full strength at any distance.
    const float falloff = explosionRadius > 0.0f ? 1.0f - d / explosionRadius : 1.0f;
    // Only the direction uses the lowered centre; the fall-off above keeps the real distance. For
    // a point 4 m away at the same height, a modifier of 3 tilts the push to 0.8 sideways and 0.6
    // up.
    const Vector3 from = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
    Vector3 dir = (p - from).normalized();
    // The point can coincide with the lowered centre, and a zero direction would lose the push
    // altogether.
    if (dir.sqrMagnitude() == 0.0f) dir = Vector3::up;
    AddForceAtPosition(dir * (explosionForce * falloff), p, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!rec_) return Vector3::zero;
    const btRigidBody& b = *rec_->body;
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

void Rigidbody::Sleep() {
    if (!rec_ || isKinematic_) return;
    // Velocities are cleared first, or the body would carry on with its old motion once woken.
    rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    rec_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // The true forces activation; without it Bullet ignores the call for kinematic bodies.
    if (rec_) rec_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return rec_ && !rec_->body->isActive();
}
