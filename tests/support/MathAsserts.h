/*
 * Supplies GoogleTest with predicate-formatters that compare vectors and quaternions and explain a
 * mismatch. The macros at the bottom hand each formatter the source text of its arguments along
 * with their values, and it returns success or a failure whose message quotes both. Vectors and
 * plain quaternions are compared component by component, while the orientation check rejects zero
 * quaternions first and then measures the angle between the two rotations. The functions are
 * inline and keep no state, so several test sources can include them.
 */
#pragma once

// Approximate comparisons for math types, for use in any test:
//   EXPECT_VEC3_NEAR(actual, expected, tolerance)      each component within tolerance
//   EXPECT_VEC2_NEAR(actual, expected, tolerance)
//   EXPECT_QUAT_NEAR(actual, expected, tolerance)      each component, sign matters
//   EXPECT_QUAT_SAME_ROTATION(actual, expected, tolDeg) same orientation within tolDeg degrees
//                                                       (q and -q count as the same)
// ASSERT_ forms stop the test.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace MathAsserts {

inline ::testing::AssertionResult Vec3Near(const char* actualExpr, const char* expectedExpr,
                                           const char* tolExpr, const Vector3& actual,
                                           const Vector3& expected, float tol) {
    float dx = std::fabs(actual.x - expected.x), dy = std::fabs(actual.y - expected.y),
          dz = std::fabs(actual.z - expected.z);
    // The bound is inclusive, so a tolerance of 0 asks for equal components. A NaN component
    // fails, because comparisons with NaN are false; so do two equal infinities, whose difference
    // is NaN.
    if (dx <= tol && dy <= tol && dz <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " = " << actual << "\n  is not within " << tolExpr
                                         << " (" << tol << ") of " << expectedExpr << " = " << expected
                                         << "\n  difference (" << dx << ", " << dy << ", " << dz << ")";
}

inline ::testing::AssertionResult Vec2Near(const char* actualExpr, const char* expectedExpr,
                                           const char* tolExpr, const Vector2& actual,
                                           const Vector2& expected, float tol) {
    float dx = std::fabs(actual.x - expected.x), dy = std::fabs(actual.y - expected.y);
    if (dx <= tol && dy <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " = " << actual << "\n  is not within " << tolExpr
                                         << " (" << tol << ") of " << expectedExpr << " = " << expected;
}

inline ::testing::AssertionResult QuatNear(const char* actualExpr, const char* expectedExpr,
                                           const char* tolExpr, const Quaternion& actual,
                                           const Quaternion& expected, float tol) {
    // Signs count here: (0, 0, 0, 1) against (0, 0, 0, -1) differs by 2 in w and fails at small
    // tolerances, though both are the same rotation.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol && std::fabs(actual.w - expected.w) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " = " << actual << "\n  is not within " << tolExpr
                                         << " (" << tol << ") of " << expectedExpr << " = " << expected;
}

// Angle in degrees of the rotation taking b to a, in double precision so that small tolerances hold.
inline double RotationAngleBetween(const Quaternion& a, const Quaternion& b) {
    // Casting one factor makes each product double. Both lengths must be nonzero, which
    // QuatSameRotation checks before it calls.
    double na = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
    double nb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
    double ax = a.x / na, ay = a.y / na, az = a.z / na, aw = a.w / na;
    double bx = -b.x / nb, by = -b.y / nb, bz = -b.z / nb, bw = b.w / nb;  // conjugate of b
    // r = conj(b) * a; its vector part's length and |w| give the half angle without acos' flat spot.
    double rx = bw * ax + bx * aw + by * az - bz * ay;
    double ry = bw * ay + by * aw + bz * ax - bx * az;
    double rz = bw * az + bz * aw + bx * ay - by * ax;
    // With bx, by and bz already negated, this is the dot product of the two unit quaternions:
    // near 1 or -1 when the orientations agree.
    double rw = bw * aw - bx * ax - by * ay - bz * az;
    // Doubles the half angle and converts it to degrees, from 0 to 180. Taking |w| folds q and -q
    // together. When a is a quarter turn from b, the vector length and |w| are both about 0.7071,
    // so atan2 gives 45 degrees and the result is 90.
    return 2.0 * std::atan2(std::sqrt(rx * rx + ry * ry + rz * rz), std::fabs(rw)) * 180.0 /
           3.14159265358979323846;
}

inline ::testing::AssertionResult QuatSameRotation(const char* actualExpr, const char* expectedExpr,
                                                   const char* tolExpr, const Quaternion& actual,
                                                   const Quaternion& expected, float tolDeg) {
    // A zero quaternion has no orientation, and dividing by its length would make the angle NaN,
    // so it gets a message of its own.
    if (Quaternion::Dot(actual, actual) == 0.0f || Quaternion::Dot(expected, expected) == 0.0f)
        return ::testing::AssertionFailure() << "zero quaternion: " << actualExpr << " = " << actual << ", "
                                             << expectedExpr << " = " << expected;
    double angle = RotationAngleBetween(actual, expected);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualExpr << " = " << actual << " (euler " << actual.eulerAngles() << ")\n  differs from "
           << expectedExpr << " = " << expected << " (euler " << expected.eulerAngles() << ")\n  by " << angle
           << " degrees, more than " << tolExpr << " (" << tolDeg << ")";
}

}  // namespace MathAsserts

// The leading :: lets the macros work inside any namespace. Commas within parentheses are fine in
// an argument, but a braced Vector3{1, 2, 3} would be split by the preprocessor.
#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::MathAsserts::Vec3Near, a, b, tol)
#define ASSERT_VEC3_NEAR(a, b, tol) ASSERT_PRED_FORMAT3(::MathAsserts::Vec3Near, a, b, tol)
#define EXPECT_VEC2_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::MathAsserts::Vec2Near, a, b, tol)
#define ASSERT_VEC2_NEAR(a, b, tol) ASSERT_PRED_FORMAT3(::MathAsserts::Vec2Near, a, b, tol)
#define EXPECT_QUAT_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::MathAsserts::QuatNear, a, b, tol)
#define ASSERT_QUAT_NEAR(a, b, tol) ASSERT_PRED_FORMAT3(::MathAsserts::QuatNear, a, b, tol)
#define EXPECT_QUAT_SAME_ROTATION(a, b, tolDeg) \
    EXPECT_PRED_FORMAT3(::MathAsserts::QuatSameRotation, a, b, tolDeg)
#define ASSERT_QUAT_SAME_ROTATION(a, b, tolDeg) \
    ASSERT_PRED_FORMAT3(::MathAsserts::QuatSameRotation, a, b, tolDeg)
