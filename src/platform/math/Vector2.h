/*
 * Float arithmetic on pairs, held as a plain value with no heap or shared state. Normalize, Set,
 * the one-argument Scale and the compound operators change the object in place, while the static
 * functions and the free operators return a new value. Lengths start from sqrMagnitude, so
 * comparisons can work on squares and take a root only when a real length is needed. Equality is a
 * distance test with a tolerance, not an exact match.
 */
#pragma once

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/math/MathFormat.h"
#include "platform/math/Mathf.h"

// 2D vector (screen and UI space: +X right, +Y up).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Normalize needs a length above this to keep a direction, and operator== needs a distance
    // below it.
    static constexpr float kEpsilon = 1e-5f;
    // Lower bound for the product of two lengths in Angle. It is far below kEpsilon so that short
    // vectors still get an angle: two of length 1e-6 give 1e-12 and pass.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    // Declared here and defined after the struct, because a class is incomplete inside its own
    // body and can't hold a constexpr object of its own type there.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // In a constant expression a bad index fails to compile instead of throwing.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Invalid Vector2 index");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Invalid Vector2 index");
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit copy; zero when shorter than kEpsilon.
    Vector2 normalized() const {
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    void Normalize() {
        // Taken once, before either component changes: (3, 4) has length 5 and becomes (0.6, 0.8).
        float mag = magnitude();
        if (mag > kEpsilon) {
            x /= mag;
            y /= mag;
        } else {
            x = y = 0.0f;
        }
    }
    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    void Scale(const Vector2& s) {
        x *= s.x;
        y *= s.y;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float d) {
        x *= d;
        y *= d;
        return *this;
    }
    // d is a copy, so v /= v.x divides both components by the old x.
    constexpr Vector2& operator/=(float d) {
        x /= d;
        y /= d;
        return *this;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    // t outside 0..1 extrapolates: from (0, 0) to (10, 20), t = 1.5 gives (15, 30).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        float dx = target.x - current.x, dy = target.y - current.y;
        float sqDist = dx * dx + dy * dy;
        // The zero test prevents a division by zero below. The sign test keeps a negative step,
        // which moves away from target, from being squared into a large positive one and snapping
        // to target.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqDist);
        // From (0, 0) to (3, 4) with a step of 2, dist is 5 and the result is (1.2, 1.6).
        return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        // inNormal must have unit length, as nothing here divides by it. (1, -1) against (0, 1)
        // gives f = 2 and the result (1, 1).
        float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
    }
    // Quarter turn counter-clockwise with the length kept: +X goes to +Y.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees.
    static float Angle(const Vector2& from, const Vector2& to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where acos would return
        // NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when turning from `from` to `to` is counter-clockwise (towards +Y from +X).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares spares the root for vectors already short enough. (6, 8) with
        // maxLength 5 has 100 > 25 and becomes (3, 4).
        if (sq > maxLength * maxLength) {
            float mag = std::sqrt(sq);
            return {v.x / mag * maxLength, v.y / mag * maxLength};
        }
        return v;
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        // Each axis is chosen separately, so the result may be neither input: (1, 5) and (3, 2)
        // give (1, 2).
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }

    std::string ToString() const { return MathFormat::Tuple({x, y}, 2); }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
// Component-wise, as the engine's Vector2 product.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr Vector2 operator*(const Vector2& a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, const Vector2& a) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(const Vector2& a, float d) {
    return {a.x / d, a.y / d};
}
// Approximate: equal when closer than kEpsilon.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    // The tolerance makes equality non-transitive: x values 0, 0.8e-5 and 1.6e-5 match their
    // neighbours, but the first and last differ. Don't rely on it for hashing or sorting.
    return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

inline std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return MathFormat::Stream(os, {v.x, v.y});
}
