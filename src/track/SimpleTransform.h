#pragma once
// A pose (position and rotation) that the track system passes around. A value type: "absent" is
// expressed as std::optional<SimpleTransform> (or a null pointer) by the code that needs it, and
// std::optional's comparisons then give the tolerant equality below with absent == absent.
#include <string>

#include "platform/math/Math.h"

class GameObject;
class Transform;

namespace TarWhistle::Track {

struct SimpleTransform {
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;

    static const SimpleTransform identity;

    SimpleTransform() = default;
    // An all-zero rotation (the engine quaternion's default) never survives construction: it becomes w = 1.
    SimpleTransform(const Vector3& position, const Quaternion& rotation = Quaternion());
    explicit SimpleTransform(const Quaternion& rotation) : SimpleTransform(Vector3::zero, rotation) {}
    // World position and rotation of a scene object (its scale is ignored).
    explicit SimpleTransform(const Transform& t);
    explicit SimpleTransform(const GameObject& go);

    [[nodiscard]] SimpleTransform Clone() const { return *this; }

    // In place: zero rotation -> w = 1; NaN or infinite position components -> 0; a NaN rotation ->
    // identity; then the rotation is normalised.
    SimpleTransform& MakeValid();
    // Sets the object's world rotation, then its world position.
    void ApplyTo(Transform& t) const;
    void ApplyTo(GameObject& go) const;
    SimpleTransform& SetIdentity();
    // In place: half a turn about the pose's own up axis.
    SimpleTransform& AboutFace();
    [[nodiscard]] SimpleTransform AboutFaced() const;
    // In place: position multiplied component by component; rotation unchanged.
    SimpleTransform& Scale(const Vector3& v);
    [[nodiscard]] SimpleTransform Scaled(const Vector3& v) const;

    Vector3 forward() const { return rotation * Vector3::forward; }
    Vector3 backward() const { return rotation * Vector3::back; }
    Vector3 up() const { return rotation * Vector3::up; }
    Vector3 down() const { return rotation * Vector3::down; }
    Vector3 right() const { return rotation * Vector3::right; }
    Vector3 left() const { return rotation * Vector3::left; }

    std::string ToString() const;

    // t is clamped to [0, 1]; positions lerp, rotations slerp.
    static SimpleTransform Lerp(const SimpleTransform& a, const SimpleTransform& b, float t);
};

inline const SimpleTransform SimpleTransform::identity{};

// Pose applied to a point: position + rotation * v.
inline Vector3 operator*(const SimpleTransform& t, const Vector3& v) {
    return t.position + t.rotation * v;
}
// Composition: b expressed in a's frame.
inline SimpleTransform operator*(const SimpleTransform& a, const SimpleTransform& b) {
    return SimpleTransform(a.position + a.rotation * b.position, a.rotation * b.rotation);
}
// A scene object's world pose stands for one side; its scale is ignored.
SimpleTransform operator*(const Transform& a, const SimpleTransform& b);
SimpleTransform operator*(const SimpleTransform& a, const Transform& b);

// Positions closer than 1e-5 and rotations with a four-component dot above 0.999999. q and -q are the
// same orientation but compare unequal.
bool operator==(const SimpleTransform& a, const SimpleTransform& b);
inline bool operator!=(const SimpleTransform& a, const SimpleTransform& b) {
    return !(a == b);
}

}  // namespace TarWhistle::Track
