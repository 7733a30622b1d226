/*
 * Builds, repairs, combines and compares poses. The constructors for scene objects delegate to the
 * one taking position and rotation, so an all-zero rotation is replaced on those routes too.
 * MakeValid repairs values written straight into the fields. The methods that modify a pose return
 * it for chaining, and their counterparts work on a copy.
 */
#include "track/SimpleTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace TarWhistle::Track {

namespace {

bool IsAllZero(const Quaternion& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f;
}

float FiniteOrZero(float f) {
    return std::isfinite(f) ? f : 0.0f;
}

}  // namespace

SimpleTransform::SimpleTransform(const Vector3& position_, const Quaternion& rotation_)
    : position(position_), rotation(rotation_) {
    if (IsAllZero(rotation)) rotation.w = 1.0f;
}

SimpleTransform::SimpleTransform(const Transform& t) : SimpleTransform(t.position(), t.rotation()) {}

SimpleTransform::SimpleTransform(const GameObject& go) : SimpleTransform(*go.transform()) {}

SimpleTransform& SimpleTransform::MakeValid() {
    if (IsAllZero(rotation)) rotation.w = 1.0f;
    // Components are repaired one by one: (infinity, 2, 3) becomes (0, 2, 3).
    position = {FiniteOrZero(position.x), FiniteOrZero(position.y), FiniteOrZero(position.z)};
    if (std::isnan(rotation.x) || std::isnan(rotation.y) || std::isnan(rotation.z) || std::isnan(rotation.w))
        rotation = Quaternion::identity;
    // The all-zero case was replaced above, so it can't cause a division by zero here. A rotation
    // of (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    float len = std::sqrt(Quaternion::Dot(rotation, rotation));
    rotation = {rotation.x / len, rotation.y / len, rotation.z / len, rotation.w / len};
    // An infinite component leaves NaNs after the division; such a rotation carries no orientation.
    if (!std::isfinite(len)) rotation = Quaternion::identity;
    return *this;
}

void SimpleTransform::ApplyTo(Transform& t) const {
    t.SetRotation(rotation);
    t.SetPosition(position);
}

void SimpleTransform::ApplyTo(GameObject& go) const {
    ApplyTo(*go.transform());
}

SimpleTransform& SimpleTransform::SetIdentity() {
    position = Vector3::zero;
    rotation = Quaternion::identity;
    return *this;
}

SimpleTransform& SimpleTransform::AboutFace() {
    // Multiplying on the right turns about the pose's own up axis; on the left it would turn about
    // the axis of the surrounding frame. Forward and right flip, up and the position stay.
    rotation = rotation * Quaternion::AngleAxis(180.0f, Vector3::up);
    return *this;
}

SimpleTransform SimpleTransform::AboutFaced() const {
    SimpleTransform copy = *this;
    return copy.AboutFace();
}

SimpleTransform& SimpleTransform::Scale(const Vector3& v) {
    position = Vector3::Scale(position, v);
    return *this;
}

SimpleTransform SimpleTransform::Scaled(const Vector3& v) const {
    SimpleTransform copy = *this;
    return copy.Scale(v);
}

std::string SimpleTransform::ToString() const {
    return "(" + position.ToString() + ", " + rotation.ToString() + ")";
}

SimpleTransform SimpleTransform::Lerp(const SimpleTransform& a, const SimpleTransform& b, float t) {
    t = Mathf::Clamp01(t);
    return SimpleTransform(a.position + (b.position - a.position) * t,
                           Quaternion::Slerp(a.rotation, b.rotation, t));
}

SimpleTransform operator*(const Transform& a, const SimpleTransform& b) {
    return SimpleTransform(a) * b;
}

SimpleTransform operator*(const SimpleTransform& a, const Transform& b) {
    return a * SimpleTransform(b);
}

bool operator==(const SimpleTransform& a, const SimpleTransform& b) {
    // Compares squared lengths, 1e-10 being 1e-5 squared. For unit rotations the dot is the cosine
    // of half the angle between them, so the limit allows about 0.16 degrees.
    return (a.position - b.position).sqrMagnitude() < 1e-10f &&
           Quaternion::Dot(a.rotation, b.rotation) > 0.999999f;
}

}  // namespace TarWhistle::Track
