#pragma once

#include <ostream>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

// 4x4 float matrix, column-major (m[col * 4 + row]) so it uploads to GL without transposing.
// Column vectors: M * p, and A * B applies B first.
//
// Camera convention: view space is the camera's own left-handed frame (+X right, +Y up, +Z looking
// ahead). WorldToCamera / LookAtView produce that view matrix and Perspective / Ortho map it into GL
// clip space (-1..1 on every axis, near -> -1, far -> +1). No axis is mirrored on the way, so a
// winding that is clockwise as seen from the camera stays clockwise on screen.
struct Matrix4 {
    float m[16] = {};  // all zero by default

    static const Matrix4 zero;
    static const Matrix4 identity;

    constexpr Matrix4() = default;
    static constexpr Matrix4 FromColumns(const Vector4& c0, const Vector4& c1, const Vector4& c2,
                                         const Vector4& c3) {
        Matrix4 r;
        r.SetColumn(0, c0);
        r.SetColumn(1, c1);
        r.SetColumn(2, c2);
        r.SetColumn(3, c3);
        return r;
    }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    constexpr void SetColumn(int i, const Vector4& v) {
        m[i * 4] = v.x, m[i * 4 + 1] = v.y, m[i * 4 + 2] = v.z, m[i * 4 + 3] = v.w;
    }
    constexpr void SetRow(int i, const Vector4& v) {
        m[i] = v.x, m[4 + i] = v.y, m[8 + i] = v.z, m[12 + i] = v.w;
    }
    // Translation part of an affine matrix.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Full projective transform, divided by w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the bottom row (faster; exact for TRS matrices).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    // The zero matrix when singular.
    Matrix4 inverse() const;
    constexpr Matrix4 transpose() const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) r.m[rr * 4 + c] = m[c * 4 + rr];
        return r;
    }
    float determinant() const;
    // Rotation of the upper 3x3 (scale removed); identity-safe for degenerate matrices.
    Quaternion rotation() const;
    // Column lengths of the upper 3x3; sign and shear are not recovered.
    Vector3 lossyScale() const;

    static Matrix4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    static Matrix4 Translate(const Vector3& v);
    static Matrix4 Rotate(const Quaternion& q) { return TRS(Vector3::zero, q, Vector3::one); }
    static Matrix4 Scale(const Vector3& s);

    // Vertical field of view in degrees; view space +Z ahead (see the convention above).
    static Matrix4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World to view for a camera at pos with orientation rot; pairs with Perspective and Ortho.
    static Matrix4 WorldToCamera(const Vector3& pos, const Quaternion& rot);
    // The same for a camera at eye looking at target, up as the up hint.
    static Matrix4 LookAtView(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up);
};

inline constexpr Matrix4 Matrix4::zero{};
inline constexpr Matrix4 Matrix4::identity =
    Matrix4::FromColumns({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});

constexpr Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

constexpr Vector4 operator*(const Matrix4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

constexpr bool operator==(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}
constexpr bool operator!=(const Matrix4& a, const Matrix4& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Matrix4& m);
