/*
 * Builds affine and projection matrices, and inverts, decomposes and prints them. Entries are
 * reached as (row, col) or straight through m, where the translation sits in elements 12 to 14.
 * Rotations come from Quaternion: TRS turns one into matrix columns, and rotation() hands two
 * columns back to LookRotation. View matrices are composed from Rotate and Translate, so they rely
 * on the right-hand factor acting first.
 */
#include "platform/math/Matrix4.h"

#include <cmath>

Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // For a TRS matrix r.w is 1 and the divide changes nothing; after Perspective it is the view
    // depth.
    float invW = 1.0f / r.w;
    return {r.x * invW, r.y * invW, r.z * invW};
}

// For Scale(2, 3, 4) only s0 = 6 and c5 = 4 are non-zero, giving 24.
float Matrix4::determinant() const {
    const auto& a = *this;
    // Expansion by 2x2 minors of the top two and bottom two rows.
    float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Matrix4 Matrix4::inverse() const {
    const auto& a = *this;
    float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The zero test is exact, so a nearly singular matrix is still inverted, with very large
    // entries. NaN compares unequal to zero, hence the separate finite check.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    float inv = 1.0f / det;
    Matrix4 r;
    // Adjugate over determinant: the first two columns use the bottom-row minors c, the last two
    // the top-row minors s. For Translate(5, 0, 0), s4 = -5 makes r(0, 3) = -5.
    r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * inv;
    r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * inv;
    r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * inv;
    r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * inv;
    r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * inv;
    r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * inv;
    r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * inv;
    r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * inv;
    r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * inv;
    r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * inv;
    r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * inv;
    r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * inv;
    r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * inv;
    r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * inv;
    r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * inv;
    r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * inv;
    return r;
}

// LookRotation normalizes its axes, which drops the scale. Column 0 is never read, so a mirrored X
// axis does not show in the result.
Quaternion Matrix4::rotation() const {
    Vector3 forward = static_cast<Vector3>(GetColumn(2));
    Vector3 up = static_cast<Vector3>(GetColumn(1));
    return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4::lossyScale() const {
    return {static_cast<Vector3>(GetColumn(0)).magnitude(), static_cast<Vector3>(GetColumn(1)).magnitude(),
            static_cast<Vector3>(GetColumn(2)).magnitude()};
}

// Writes the product Translate * Rotate * Scale directly: each column is a rotated axis times its
// scale. q must be unit length, as the rotation formula does not normalize.
Matrix4 Matrix4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    Vector3 cx = q * Vector3::right, cy = q * Vector3::up, cz = q * Vector3::forward;
    return FromColumns(Vector4(cx * s.x, 0.0f), Vector4(cy * s.y, 0.0f), Vector4(cz * s.z, 0.0f),
                       Vector4(pos, 1.0f));
}

Matrix4 Matrix4::Translate(const Vector3& v) {
    Matrix4 r = identity;
    r.m[12] = v.x, r.m[13] = v.y, r.m[14] = v.z;
    return r;
}

Matrix4 Matrix4::Scale(const Vector3& s) {
    Matrix4 r = identity;
    r.m[0] = s.x, r.m[5] = s.y, r.m[10] = s.z;
    return r;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zFar - zNear;
    // Starts all zero, so r(3, 3) stays 0 and w is exactly view z.
    Matrix4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 /
    // 3 = 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f;  // w = view z: points ahead of the camera have positive w
    return r;
}

// Opposite bounds must differ. With left 0 and right 800, x is scaled by 1/400 and shifted by -1,
// so 800 lands on 1.
Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// Normalizes rot first because Quaternion::Inverse only conjugates, which inverts unit quaternions
// alone.
Matrix4 Matrix4::WorldToCamera(const Vector3& pos, const Quaternion& rot) {
    // Inverse of the camera's rigid pose: rotate by the conjugate after moving the eye to the origin.
    return Rotate(Quaternion::Inverse(rot.normalized())) * Translate(-pos);
}

// If eye equals target, LookRotation yields the identity and the view only translates.
Matrix4 Matrix4::LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up) {
    return WorldToCamera(eye, Quaternion::LookRotation(target - eye, up));
}

std::ostream& operator<<(std::ostream& os, const Matrix4& m) {
    for (int row = 0; row < 4; ++row) {
        // The leading space lines later rows up under the bracket.
        os << (row == 0 ? "[" : " ");
        MathFormat::Stream(os, {m(row, 0), m(row, 1), m(row, 2), m(row, 3)});
        os << (row == 3 ? "]" : "\n");
    }
    return os;
}
