/*
 * Keeps a joint's anchors and rest pose and reports changes to the physics world through rec_.
 * CaptureRestPose records where both sides stand, and ConfigureConnectedAnchor derives the
 * connected anchor from that record, so the capture must come first. The base class locks all six
 * axes unless a subclass overrides the limits.
 */
#include "platform/physics/Joint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A zero scale gives 0 on that axis instead of infinity or NaN.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    auto d = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Joint::Joint() {
    SetCallbacks(0);
}

Joint::~Joint() {
    if (rec_) rec_->world->Internal_JointDisabled(this);
}

void Joint::Awake() {
    // Ensures the owner has a body for the joint to hold.
    if (!GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Internal_JointEnabled(this);
    // Captured after registering, because MarkDirty at its end does nothing until the joint has a
    // record.
    CaptureRestPose();
}

void Joint::OnDisable() {
    if (rec_) rec_->world->Internal_JointDisabled(this);
}

void Joint::MarkDirty() {
    if (rec_) rec_->world->Internal_JointChanged(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    CaptureRestPose();
}

void Joint::ResetRestPose() {
    CaptureRestPose();
}

void Joint::CaptureRestPose() {
    Transform* t = transform();
    if (!t) return;
    rest_.ownerPosition = t->position();
    rest_.ownerRotation = t->rotation();
    rest_.ownerScale = t->lossyScale();
    Rigidbody* cb = connectedBody_.get();
    // A joint connected to its own body is treated as attached to the world.
    if (cb == GetComponent<Rigidbody>()) cb = nullptr;
    if (cb) {
        Transform* ct = cb->transform();
        rest_.connectedPosition = ct->position();
        rest_.connectedRotation = ct->rotation();
        rest_.connectedScale = ct->lossyScale();
        rest_.connected = true;
    } else {
        rest_.connectedPosition = Vector3::zero;
        rest_.connectedRotation = Quaternion::identity;
        rest_.connectedScale = Vector3::one;
        rest_.connected = false;
    }
    if (autoConfigure_) ConfigureConnectedAnchor();
    MarkDirty();
}

void Joint::ConfigureConnectedAnchor() {
    // The anchor goes from owner space to world space, then into the connected body's space. Owner
    // at x = 10 with scale 2 and anchor x = 1 gives world 12; a connected body at 4 with scale 2,
    // both unrotated, gives (12 - 4) / 2 = 4. Without a connected body the world point is kept.
    Vector3 world = rest_.ownerPosition + rest_.ownerRotation * Vector3::Scale(anchor_, rest_.ownerScale);
    if (!rest_.connected) {
        connectedAnchor_ = world;
        return;
    }
    Vector3 local = Quaternion::Inverse(rest_.connectedRotation) * (world - rest_.connectedPosition);
    connectedAnchor_ = SafeDivide(local, rest_.connectedScale);
}

void Joint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    // Uses the stored rest pose, so movement since the last capture doesn't affect the result.
    if (autoConfigure_) ConfigureConnectedAnchor();
    MarkDirty();
}

void Joint::SetConnectedAnchor(const Vector3& a) {
    // With auto-configure on, this value lasts only until the next capture or anchor change.
    connectedAnchor_ = a;
    MarkDirty();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    // Switching it off keeps the last computed anchor.
    if (on) ConfigureConnectedAnchor();
    MarkDirty();
}

void Joint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    MarkDirty();
}

Vector3 Joint::currentForce() const {
    if (!rec_ || !rec_->constraint) return Vector3::zero;
    // With swapped bodies the owner is the constraint's body B, so its share of the force is read
    // from that side.
    return FromBt(Internal_SwapBodies() ? rec_->feedback.m_appliedForceBodyB
                                        : rec_->feedback.m_appliedForceBodyA);
}

Vector3 Joint::currentTorque() const {
    if (!rec_ || !rec_->constraint) return Vector3::zero;
    return FromBt(Internal_SwapBodies() ? rec_->feedback.m_appliedTorqueBodyB
                                        : rec_->feedback.m_appliedTorqueBodyA);
}

void Joint::Internal_Limits(float lower[6], float upper[6]) const {
    // Equal bounds lock an axis, so zeros hold all six in the rest pose.
    for (int i = 0; i < 6; ++i) lower[i] = upper[i] = 0.0f;
}
