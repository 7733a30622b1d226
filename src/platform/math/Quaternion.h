#pragma once

#include <cmath>
#include <ostream>
#include <string>

#include "platform/math/MathFormat.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

// Rotation as a unit quaternion (x, y, z, w), angles in degrees at the API. a * b applies b first,
// then a, so parent * child turns a local rotation into a world one.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;  // all zero by default, as the engine's value type; use identity for "no rotation"

    static constexpr float kEpsilon = 1e-6f;
    static const Quaternion identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Euler angles in degrees, each in [0, 360): roll z applied first, then pitch x, then yaw y.
    // At pitch 90 or 270 roll and yaw share an axis; the whole turn is reported as yaw with roll 0.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    void SetEulerAngles(float ex, float ey, float ez) { *this = Euler(ex, ey, ez); }

    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Angle in degrees [0, 360] and unit axis; the identity gives 0 about +X.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
    void SetLookRotation(const Vector3& forward, const Vector3& up = Vector3::up) {
        *this = LookRotation(forward, up);
    }
    void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Normalize(const Quaternion& q);
    // The conjugate: the inverse of a unit quaternion.
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

    static Quaternion AngleAxis(float angle, const Vector3& axis);
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Shortest-arc rotation taking direction from onto direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Local +Z along forward, local +Y in the plane of forward and up on up's side. A zero forward
    // gives the identity; forward parallel to up gives FromToRotation(+Z, forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);

    // Angle in degrees between two orientations; q and -q are the same orientation (0).
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta (negative turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Engine-style text: five decimals.
    std::string ToString() const { return MathFormat::Tuple({x, y, z, w}, 5); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Hamilton product: b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    return a = a * b;
}

// Same orientation and same sign: q and -q compare unequal.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return MathFormat::Stream(os, {q.x, q.y, q.z, q.w});
}
