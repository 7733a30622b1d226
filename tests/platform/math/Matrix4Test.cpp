/*
 * Checks the 4x4 matrix type: building it from position, rotation and scale, inverting it, taking
 * it apart again, and the camera and projection matrices. Expected values come from hand-worked
 * points or from doing the same work with quaternions and vectors. The tests also fix the
 * conventions other code depends on: column-major storage, the right operand applied first, +Z
 * pointing forward in view space, and clip depth running from -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Matrix4.h"
#include "support/MathAsserts.h"

namespace {

// Compares without stopping at the first mismatch, so one run lists the wrong elements along with
// both matrices.
void ExpectMatrixNear(const Matrix4& a, const Matrix4& b, float tol) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i << "\n" << a << "\nvs\n" << b;
}

struct MatrixPoseCase {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
};

// Shared by the inverse and the point tests. The poses include uneven scales, pitches of 90 and
// 270 degrees, and a negative y scale that mirrors the object.
const MatrixPoseCase kPoses[] = {
    // position        euler           scale
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},         {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, 45, 60}, {2, 2, 2}}, {{3, -7, 1}, {270, 10, 180}, {0.5f, 3, 1.5f}},
    {{0, 100, -40}, {90, 0, 0}, {1, -1, 2}},
};

TEST(Matrix4, TrsTimesInverseIsIdentity) {
    for (const auto& p : kPoses) {
        Matrix4 m = Matrix4::TRS(p.pos, Quaternion::Euler(p.euler), p.scale);
        // The product is tried in both orders, so the result has to be a left and a right inverse.
        ExpectMatrixNear(m * m.inverse(), Matrix4::identity, 1e-5f);
        ExpectMatrixNear(m.inverse() * m, Matrix4::identity, 1e-5f);
    }
}

TEST(Matrix4, MultiplyPointIsRotateScaledThenTranslate) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, -2, 3}, {-0.25f, 8, 0.5f}};
    for (const auto& p : kPoses) {
        Quaternion q = Quaternion::Euler(p.euler);
        Matrix4 m = Matrix4::TRS(p.pos, q, p.scale);
        for (const auto& v : points) {
            // Builds the answer without a matrix: scale first, then rotate, then add the position.
            // Another order differs once the scale is uneven.
            Vector3 expected = q * Vector3::Scale(p.scale, v) + p.pos;
            EXPECT_VEC3_NEAR(m.MultiplyPoint(v), expected, 1e-4f) << p.euler << " " << v;
            EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(v), expected, 1e-4f) << p.euler << " " << v;
            // Directions take the rotation and scale but not the position.
            EXPECT_VEC3_NEAR(m.MultiplyVector(v), q * Vector3::Scale(p.scale, v), 1e-4f);
        }
    }
}

TEST(Matrix4, ProductAppliesTheRightOperandFirst) {
    Matrix4 t = Matrix4::Translate({10, 0, 0});
    Matrix4 r = Matrix4::Rotate(Quaternion::AngleAxis(90, Vector3::up));
    // Forward is first yawed to (1, 0, 0) and then moved by 10 to x = 11. In the next line the
    // point moves to (10, 0, 1) first, and the yaw swings that to (1, 0, -10).
    EXPECT_VEC3_NEAR((t * r).MultiplyPoint(Vector3::forward), Vector3(11, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR((r * t).MultiplyPoint(Vector3::forward), Vector3(1, 0, -10), 1e-5f);
}

TEST(Matrix4, StorageIsColumnMajor) {
    Matrix4 t = Matrix4::Translate({1, 2, 3});
    // Element (row, column) sits at row + 4 * column, so the translation in column 3 fills m[12]
    // to m[14].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_VEC3_NEAR(t.GetPosition(), Vector3(1, 2, 3), 0.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.transpose().GetRow(3), Vector4(1, 2, 3, 1));
}

TEST(Matrix4, DeterminantAndSingularInverse) {
    Matrix4 m = Matrix4::TRS({4, 5, 6}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    // The determinant is the product of the scales, 2 * 3 * 4 = 24. Rotation and translation do
    // not change it.
    EXPECT_NEAR(m.determinant(), 24.0f, 1e-3f);
    // A flattened axis cannot be undone, and the result is the zero matrix instead of infinities
    // or NaN.
    EXPECT_EQ(Matrix4::Scale({1, 0, 1}).inverse(), Matrix4::zero);
}

TEST(Matrix4, RotationAndScaleComeBackOut) {
    Quaternion q = Quaternion::Euler(30, 200, 10);
    Matrix4 m = Matrix4::TRS({1, 2, 3}, q, {2, 3, 4});
    EXPECT_QUAT_SAME_ROTATION(m.rotation(), q, 1e-3f);
    EXPECT_VEC3_NEAR(m.lossyScale(), Vector3(2, 3, 4), 1e-5f);
}

TEST(Matrix4, PerspectiveMapsNearAndFarToTheClipRange) {
    const float nearZ = 0.3f, farZ = 1000.0f, fov = 60.0f, aspect = 16.0f / 9.0f;
    Matrix4 p = Matrix4::Perspective(fov, aspect, nearZ, farZ);
    // MultiplyPoint divides by w, so these are final clip coordinates. Points in front of the
    // camera have positive z here.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, nearZ}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, farZ}).z, 1.0f, 1e-4f);
    float mid = p.MultiplyPoint({0, 0, 10}).z;
    EXPECT_GT(mid, -1.0f);
    EXPECT_LT(mid, 1.0f);
    // The frustum's edges land on the clip borders.
    float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad) * 10.0f;
    // At distance 10 with a 60 degree field of view the half height is tan(30°) * 10, about 5.77,
    // which must land on y = 1. The aspect ratio widens x in the same way.
    EXPECT_NEAR(p.MultiplyPoint({0, halfHeight, 10}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({halfHeight * aspect, 0, 10}).x, 1.0f, 1e-5f);
    // A point behind the camera has negative w and is clipped.
    EXPECT_LT((p * Vector4(0, 0, -5, 1)).w, 0.0f);
}

TEST(Matrix4, ViewAndProjectionTogetherKeepRightOnTheRight) {
    Matrix4 proj = Matrix4::Perspective(60, 1, 0.1f, 100);
    // Looking along +Z: world +X is screen right.
    Matrix4 alongZ = proj * Matrix4::LookAtView({0, 0, -10}, Vector3::zero);
    EXPECT_GT(alongZ.MultiplyPoint({1, 0, 0}).x, 0.0f);
    EXPECT_GT(alongZ.MultiplyPoint({0, 1, 0}).y, 0.0f);
    EXPECT_NEAR(alongZ.MultiplyPoint(Vector3::zero).x, 0.0f, 1e-6f);
    // Looking back along -Z: world +X is screen left.
    Matrix4 alongMinusZ = proj * Matrix4::LookAtView({0, 0, 10}, Vector3::zero);
    EXPECT_LT(alongMinusZ.MultiplyPoint({1, 0, 0}).x, 0.0f);
}

TEST(Matrix4, WorldToCameraPutsTheCameraAtTheOrigin) {
    Vector3 pos(3, 4, 5);
    Quaternion rot = Quaternion::Euler(20, 130, -15);
    Matrix4 view = Matrix4::WorldToCamera(pos, rot);
    EXPECT_VEC3_NEAR(view.MultiplyPoint(pos), Vector3::zero, 1e-5f);
    // A point offset by (1, 2, 3) along the camera's own axes reads back as (1, 2, 3), so z in
    // camera space grows forwards.
    EXPECT_VEC3_NEAR(view.MultiplyPoint(pos + rot * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-5f);
    ExpectMatrixNear(view, Matrix4::TRS(pos, rot, Vector3::one).inverse(), 1e-5f);
}

TEST(Matrix4, OrthoMapsTheBoxToTheClipCube) {
    // The arguments are left, right, bottom, top, near and far. The box's middle, (2, 1, 5.5),
    // must land on the origin.
    Matrix4 o = Matrix4::Ortho(-2, 6, -1, 3, 0.5f, 10.5f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint({-2, -1, 0.5f}), Vector3(-1, -1, -1), 1e-6f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint({6, 3, 10.5f}), Vector3(1, 1, 1), 1e-6f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint({2, 1, 5.5f}), Vector3(0, 0, 0), 1e-6f);
}

}  // namespace
