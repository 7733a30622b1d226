/*
 * Connects a collider to the physics world through rec_, the record the world owns. Enabling,
 * disabling and setting changes are passed to the world, while the spatial queries read the
 * record's shape and pose and fall back to simple answers when there is no shape.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {
// World pose of the collider's shape, or false without one.
bool ShapePose(const PhysicsColliderRecord* r, btTransform& pose) {
    if (!r || !r->shape) return false;
    // One part of a body's compound shape: its stored pose is relative to the body, so it is
    // multiplied by the body's world transform. The range check guards the index into childPoses.
    if (r->body && r->childIndex >= 0 && static_cast<size_t>(r->childIndex) < r->body->childPoses.size()) {
        const auto& cp = r->body->childPoses[static_cast<size_t>(r->childIndex)];
        pose = r->body->body->getWorldTransform() * ToBt(cp.first, cp.second);
        return true;
    }
    if (r->object) {
        pose = r->object->getWorldTransform();
        return true;
    }
    // A shape with neither a body part nor an object of its own is placed from the transform. The
    // offset is rotated into world space but not scaled here.
    Transform* t = r->collider->transform();
    Quaternion q = t->rotation();
    pose = ToBt(t->position() + q * r->shapeOffset, q);
    return true;
}
}  // namespace

Collider::Collider() {
    SetCallbacks(0);
}

Collider::~Collider() {
    // Goes through the record's own world, not PhysicsWorld::Get(), so the world that holds the
    // record is the one told.
    if (rec_) rec_->world->Internal_ColliderDisabled(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Internal_ColliderEnabled(this);
}

void Collider::OnDisable() {
    if (rec_) rec_->world->Internal_ColliderDisabled(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    if (rec_) rec_->world->Internal_ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return rec_ && rec_->body ? rec_->body->rb : nullptr;
}

bool Collider::Internal_HasShape() const {
    return rec_ && rec_->shape && isActiveAndEnabled();
}

Bounds Collider::bounds() const {
    Bounds b;
    btTransform pose;
    if (!ShapePose(rec_, pose)) {
        b.center = transform()->position();
        return b;
    }
    btVector3 lo, hi;
    rec_->shape->getAabb(pose, lo, hi);
    // Bullet gives two corners, while Bounds wants a centre and half sizes: x from 1 to 3 gives
    // centre 2, extent 1.
    b.center = FromBt((lo + hi) * 0.5f);
    b.extents = FromBt((hi - lo) * 0.5f);
    return b;
}

Vector3 Collider::ClosestPoint(const Vector3& worldPoint) const {
    btTransform pose;
    if (!ShapePose(rec_, pose)) return worldPoint;
    const btCollisionShape* shape = rec_->shape.get();
    // The work is done in the shape's local space, where boxes and capsules line up with the axes;
    // the last line brings the point back to world space.
    btVector3 local = pose.invXform(ToBt(worldPoint));
    btVector3 out = local;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            for (int i = 0; i < 3; ++i) out[i] = std::clamp(local[i], -h[i], h[i]);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            // The length test keeps inside points as they are and never normalizes a zero vector.
            if (local.length() > r) out = local.normalized() * r;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* cap = static_cast<const btCapsuleShape*>(shape);
            int up = cap->getUpAxis();
            // Bullet's half height leaves out the caps. With half 0.5, radius 0.5 and local (0, 3,
            // 0) along Y, the axis point is (0, 0.5, 0) and the result (0, 1, 0), the tip of the
            // cap.
            btScalar half = cap->getHalfHeight(), r = cap->getRadius();
            btVector3 axisPoint(0, 0, 0);
            axisPoint[up] = std::clamp(local[up], -half, half);
            btVector3 d = local - axisPoint;
            out = d.length() > r ? axisPoint + d.normalized() * r : local;
            break;
        }
        default: {  // meshes and the rest: their box
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            for (int i = 0; i < 3; ++i) out[i] = std::clamp(local[i], lo[i], hi[i]);
            break;
        }
    }
    return FromBt(pose * out);
}
