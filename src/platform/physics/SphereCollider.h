#pragma once
#include "platform/physics/Collider.h"

// A sphere in local space; the radius scales with the largest axis of the lossyScale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
};
