/*
 * Float arithmetic on four components, with w treated like the others in lengths, dot products and
 * comparisons. Conversions to and from the smaller vectors are explicit: widening fills the
 * missing components with zero, or w with a given value, and narrowing drops them. The compound
 * operators and Normalize change the object, and the other operations return new values.
 */
#pragma once

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/math/MathFormat.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// Four-component vector: homogeneous points, matrix rows and columns, shader parameters.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Serves both as the shortest length normalized accepts and as the tolerance of operator==.
    static constexpr float kEpsilon = 1e-5f;

    static const Vector4 zero;
    static const Vector4 one;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Leaves w at 0, so a homogeneous matrix won't translate the result. Pass w = 1 through the
    // four-value constructor for a point.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // w = 0 (a direction) unless given.
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Divide by w
    // first when a projected point is wanted.
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    constexpr explicit operator Vector2() const { return {x, y}; }

    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
        }
        // Reached for any index outside 0..3, negatives included, since the switch has no default.
        throw std::out_of_range("Invalid Vector4 index");
    }
    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
        }
        throw std::out_of_range("Invalid Vector4 index");
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float mag = magnitude();
        // w counts towards the length and is scaled too: (0, 3, 0, 4) has length 5 and becomes (0,
        // 0.6, 0, 0.8).
        if (mag > kEpsilon) return {x / mag, y / mag, z / mag, w / mag};
        return {};
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x, y += o.y, z += o.z, w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x, y -= o.y, z -= o.z, w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float d) {
        // d is a copy, so v *= v.x scales all four components by the old x.
        x *= d, y *= d, z *= d, w *= d;
        return *this;
    }
    constexpr Vector4& operator/=(float d) {
        x /= d, y /= d, z /= d, w /= d;
        return *this;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        // With a plane as (normal, offset) and a point with w = 1, this is the plane equation: (0,
        // 1, 0, -2) and (5, 3, 1, 1) give 3 - 2 = 1.
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // w is blended as well, so mixing a direction (w = 0) with a point (w = 1) at t = 0.5
        // gives w = 0.5.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        // The difference includes w, so a point and a direction with the same x, y and z are 1
        // apart.
        Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
        return d.magnitude();
    }

    std::string ToString() const { return MathFormat::Tuple({x, y, z, w}, 2); }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // Compares squared distance with squared tolerance to avoid the root. A NaN in any component
    // makes the vectors unequal.
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return MathFormat::Stream(os, {v.x, v.y, v.z, v.w});
}
