#pragma once
#include "platform/physics/Collider.h"

// A box in the object's local space, scaled by the transform's lossyScale.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }  // local units
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }  // local units, full edge lengths
    void SetSize(const Vector3& s);

private:
    Vector3 center_ = Vector3::zero;
    Vector3 size_ = Vector3::one;
};
