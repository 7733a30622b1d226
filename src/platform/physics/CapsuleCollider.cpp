/*
 * The setters limit and store the geometry, then report it; negative lengths become 0, and
 * direction 5 becomes 2.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(0.0f, r);
    MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    MarkShapeDirty();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    MarkShapeDirty();
}
