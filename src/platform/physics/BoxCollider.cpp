/*
 * The setters store the new geometry, then report it through MarkShapeDirty.
 */
#include "platform/physics/BoxCollider.h"

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}
void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    MarkShapeDirty();
}
