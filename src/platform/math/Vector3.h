/*
 * Float arithmetic on triples, used as a plain value for positions, directions and scales. Short
 * operations are inline here, and those declared without a body, such as SlerpUnclamped and
 * SmoothDamp, live in the source file. Functions that return a vector leave their inputs alone,
 * apart from SmoothDamp, which also updates the velocity passed to it; OrthoNormalize rewrites
 * both its arguments. Near-zero lengths are handled by explicit thresholds, so normalizing or
 * measuring an angle yields zero instead of NaN for a zero vector.
 */
#pragma once

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/math/MathFormat.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

// 3D vector in the engine's frame: left-handed, +X right, +Y up, +Z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Shared by Normalize, operator== and the source file's tests for a vector too short to have a
    // direction.
    static constexpr float kEpsilon = 1e-5f;
    // Compared in Angle with a product of two lengths, hence much smaller than kEpsilon.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    // These can't be constexpr at this point, since Vector3 is still incomplete; the definitions
    // after the struct add it.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a braced pair such as {1, 2} converts to a Vector3 with z = 0, and a
    // forgotten third value still compiles.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Explicit both ways: implicit conversions would make mixed 2D/3D arithmetic ambiguous.
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops z without any projection: (1, 2, 3) becomes (1, 2).
    constexpr explicit operator Vector2() const { return {x, y}; }

    // Returns a reference, so v[1] = 5 writes y. The const overload below returns a copy.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Invalid Vector3 index");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Invalid Vector3 index");
    }

    // Prefer this to magnitude when only comparing lengths, against a squared limit: it needs no
    // root and can run at compile time.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit copy; zero when shorter than kEpsilon.
    Vector3 normalized() const { return Normalize(*this); }
    // The static overload builds a complete new vector before the assignment, so no component is
    // overwritten while still being read.
    void Normalize() { *this = Normalize(*this); }
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    // In-place form; the static Scale with two arguments returns the product instead. Negative
    // factors mirror the axis.
    void Scale(const Vector3& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    // No test for zero: dividing by 0 gives infinities, or NaN for components that are 0
    // themselves.
    constexpr Vector3& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }

    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static Vector3 Normalize(const Vector3& v) {
        float mag = v.magnitude();
        // The comparison is strict and also fails for a NaN length, so such input comes back as
        // zero, not as NaN.
        if (mag > kEpsilon) return {v.x / mag, v.y / mag, v.z / mag};
        return {};
    }

    // Equals the product of both lengths and the cosine of the angle, so it is the plain cosine
    // only for unit vectors.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual component formula; in this left-handed frame Cross(right, up) == forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // Each component moves by its own difference times t, so t = 0 returns a exactly, while t = 1
    // can differ from b by rounding.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps at most maxDistanceDelta towards target and never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
        float sqDist = dx * dx + dy * dy + dz * dz;
        // An exact zero distance must leave here, before the division by dist. Squares are
        // compared only for a non-negative step, because squaring -10 would look like a step of 10
        // and jump to target; a negative step moves away instead.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqDist);
        return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta,
                current.z + dz / dist * maxDistanceDelta};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }

    // Zero only for an exactly zero direction (below the smallest positive float).
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        // Dividing by the squared length lets onNormal have any length. (3, 4, 0) onto (2, 0, 0)
        // has dot 6 and sqrMag 4, so x is 2 * 6 / 4 = 3 and the result (3, 0, 0).
        float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) return {};
        float dot = Dot(v, onNormal);
        return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
    }
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        float sqrMag = Dot(planeNormal, planeNormal);
        // Without a usable normal there is no plane to flatten onto, so v is returned whole, where
        // Project would return zero.
        if (sqrMag < Mathf::Epsilon) return v;
        float dot = Dot(v, planeNormal);
        // Subtracts what Project would return: (3, 4, 0) with normal (2, 0, 0) leaves (0, 4, 0).
        return {v.x - planeNormal.x * dot / sqrMag, v.y - planeNormal.y * dot / sqrMag,
                v.z - planeNormal.z * dot / sqrMag};
    }
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        // Unlike Project, this doesn't divide by the normal's length, so inNormal must be unit
        // length or the result is stretched.
        float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y,
                f * inNormal.z + inDirection.z};
    }

    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // acos is defined on -1..1 only, and rounding can take the quotient slightly outside.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when the turn from `from` to `to` is clockwise looking down `axis` (left-handed), so
    // SignedAngle(forward, right, up) == +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // The cross product is perpendicular to both inputs, and axis only decides the sign. It
        // needn't be unit length or perpendicular, as the size of the angle comes from Angle
        // alone.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }

    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sq = v.sqrMagnitude();
        // maxLength should be non-negative: it is squared here, so the sign is lost, but it scales
        // the result below and a negative one would reverse it.
        if (sq > maxLength * maxLength) {
            float mag = std::sqrt(sq);
            return {v.x / mag * maxLength, v.y / mag * maxLength, v.z / mag * maxLength};
        }
        return v;
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        // Folding this over a set of points gives the lower corner of their bounding box; Max
        // gives the upper.
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    // Rotates direction and interpolates length; t clamped.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t beyond 0..1 keeps turning past b and extrapolates the length. Inputs that are nearly
    // parallel or nearly zero are interpolated in a straight line.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Turns current towards target by at most maxRadiansDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Critically damped spring; deltaTime passed in (non-positive leaves everything unchanged).
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Makes normal unit length and tangent unit length and perpendicular to it.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);

    std::string ToString() const { return MathFormat::Tuple({x, y, z}, 2); }
    // decimals takes the place of the fixed 2 in the overload above.
    std::string ToString(int decimals) const { return MathFormat::Tuple({x, y, z}, decimals); }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

// There is no Vector3 * Vector3 among these operators, unlike Vector2, so a component-wise product
// goes through Scale.
constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
// Approximate: equal when closer than kEpsilon.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    // Infinite components never compare equal, even to themselves, because infinity minus infinity
    // is NaN and the test then fails.
    return (a - b).sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    // As the negation of ==, this is true whenever a component is NaN.
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return MathFormat::Stream(os, {v.x, v.y, v.z});
}
