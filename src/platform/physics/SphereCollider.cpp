/*
 * Stores a sphere's centre and radius, marking the shape dirty after each set.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}
void SphereCollider::SetRadius(float r) {
    // Negative radii become 0; NaN does too, since 0 is the first argument.
    radius_ = std::max(0.0f, r);
    MarkShapeDirty();
}
