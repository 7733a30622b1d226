#pragma once
// Base of every collider. An enabled collider on an active object is in the world: as part of the shape
// of the nearest body on its object or its parents (attachedRigidbody), or as a static collider when
// there is none. A trigger reports OnTriggerEnter/Stay/Exit instead of colliding. Settings are Get/Set
// pairs; a change reaches the world before the next step or query.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

struct PhysicsColliderRecord;
class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // The body this collider moves with, or null for a static collider (or one not in the world).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty (zero extents at the transform) when not in the world.
    Bounds bounds() const;
    // Point on the shape nearest to a world point; the point itself when inside or without a shape.
    Vector3 ClosestPoint(const Vector3& worldPoint) const;
    // True while the collider has a shape in the world (enabled, active, non-empty).
    bool Internal_HasShape() const;

    // Engine-internal.
    PhysicsColliderRecord* Internal_Record() const { return rec_; }
    void Internal_SetRecord(PhysicsColliderRecord* r) { rec_ = r; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their geometry changes.
    void MarkShapeDirty();

private:
    bool isTrigger_ = false;
    PhysicsColliderRecord* rec_ = nullptr;  // owned by the world
};
