#include "platform/math/Quaternion.h"

namespace {

// Row-major 3x3 rotation matrix.
struct Basis {
    float m[3][3];
};

// Orthonormal matrix to quaternion. Picks the numerically largest of w, x, y, z first and keeps it
// positive, so results near a half turn are stable and signs are reproducible.
Quaternion FromBasis(const Basis& b) {
    const auto& m = b.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        s = 0.5f / s;
        q.x = (m[2][1] - m[1][2]) * s;
        q.y = (m[0][2] - m[2][0]) * s;
        q.z = (m[1][0] - m[0][1]) * s;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
        q.x = 0.5f * s;
        s = 0.5f / s;
        q.w = (m[2][1] - m[1][2]) * s;
        q.y = (m[0][1] + m[1][0]) * s;
        q.z = (m[0][2] + m[2][0]) * s;
    } else if (m[1][1] >= m[2][2]) {
        float s = std::sqrt(1.0f - m[0][0] + m[1][1] - m[2][2]);
        q.y = 0.5f * s;
        s = 0.5f / s;
        q.w = (m[0][2] - m[2][0]) * s;
        q.x = (m[0][1] + m[1][0]) * s;
        q.z = (m[1][2] + m[2][1]) * s;
    } else {
        float s = std::sqrt(1.0f - m[0][0] - m[1][1] + m[2][2]);
        q.z = 0.5f * s;
        s = 0.5f / s;
        q.w = (m[1][0] - m[0][1]) * s;
        q.x = (m[0][2] + m[2][0]) * s;
        q.y = (m[1][2] + m[2][1]) * s;
    }
    return Quaternion::Normalize(q);
}

// Wraps degrees into [0, 360); values a hair below 0 would otherwise round up to exactly 360.
float WrapDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    if (deg >= 360.0f) deg = 0.0f;
    return deg;
}

// Within this of +-1 the pitch counts as straight up or down (about 0.08 degrees): roll and yaw are
// then indistinguishable in single precision.
constexpr float kGimbalLimit = 1.0f - 1e-6f;

}  // namespace

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    float mag = axis.magnitude();
    if (mag < Vector3::kEpsilon) return identity;
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f, hz = ez * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    float n = Dot(*this, *this);
    if (n == 0.0f) return Vector3::zero;
    float s = 2.0f / n;
    float m00 = 1.0f - s * (y * y + z * z), m01 = s * (x * y - w * z), m02 = s * (x * z + w * y);
    float m10 = s * (x * y + w * z), m11 = 1.0f - s * (x * x + z * z), m12 = s * (y * z - w * x);
    float m22 = 1.0f - s * (x * x + y * y);
    float ex, ey, ez;
    if (m12 < -kGimbalLimit) {  // looking straight down: pitch +90, yaw - roll is all that is left
        ex = 90.0f;
        ey = std::atan2(m01, m00) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else if (m12 > kGimbalLimit) {  // straight up: pitch 270, yaw + roll
        ex = -90.0f;
        ey = std::atan2(-m01, m00) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::atan2(-m12, std::sqrt(m02 * m02 + m22 * m22)) * Mathf::Rad2Deg;
        ey = std::atan2(m02, m22) * Mathf::Rad2Deg;
        ez = std::atan2(m10, m11) * Mathf::Rad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = 2.0f * std::atan2(len, q.w) * Mathf::Rad2Deg;
    if (len > 1e-7f)
        axis = {q.x / len, q.y / len, q.z / len};
    else
        axis = Vector3::right;
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    Vector3 from = fromDirection.normalized(), to = toDirection.normalized();
    if (from.sqrMagnitude() == 0.0f || to.sqrMagnitude() == 0.0f) return identity;
    // In double, and with 1 + cos(angle) taken as |from + to|^2 / 2: close to a half turn both the cosine
    // and the cross product are tiny, and float rounding there turned the result by degrees.
    const double fl = std::sqrt(double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z);
    const double tl = std::sqrt(double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z);
    const double f[3] = {from.x / fl, from.y / fl, from.z / fl};
    const double t[3] = {to.x / tl, to.y / tl, to.z / tl};
    const double h[3] = {f[0] + t[0], f[1] + t[1], f[2] + t[2]};
    const double onePlusCos = 0.5 * (h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    Basis b{};
    if (onePlusCos < 1e-13) {
        // Opposite (to within 5e-7 rad): compose two reflections through a helper axis far from `from`.
        Vector3 helper = std::fabs(from.x) < std::fabs(from.y)
                             ? (std::fabs(from.x) < std::fabs(from.z) ? Vector3::right : Vector3::forward)
                             : (std::fabs(from.y) < std::fabs(from.z) ? Vector3::up : Vector3::forward);
        Vector3 u = helper - from, v = helper - to;
        float c1 = 2.0f / Vector3::Dot(u, u), c2 = 2.0f / Vector3::Dot(v, v);
        float c3 = c1 * c2 * Vector3::Dot(u, v);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                b.m[i][j] = (i == j ? 1.0f : 0.0f) - c1 * u[i] * u[j] - c2 * v[i] * v[j] + c3 * v[i] * u[j];
        return FromBasis(b);
    }
    // The shortest arc: axis from x to, half the angle; then its matrix, so FromBasis picks the sign.
    double qx = f[1] * t[2] - f[2] * t[1], qy = f[2] * t[0] - f[0] * t[2], qz = f[0] * t[1] - f[1] * t[0];
    double qw = onePlusCos;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    qx /= n, qy /= n, qz /= n, qw /= n;
    b.m[0][0] = float(1.0 - 2.0 * (qy * qy + qz * qz));
    b.m[0][1] = float(2.0 * (qx * qy - qz * qw));
    b.m[0][2] = float(2.0 * (qx * qz + qy * qw));
    b.m[1][0] = float(2.0 * (qx * qy + qz * qw));
    b.m[1][1] = float(1.0 - 2.0 * (qx * qx + qz * qz));
    b.m[1][2] = float(2.0 * (qy * qz - qx * qw));
    b.m[2][0] = float(2.0 * (qx * qz - qy * qw));
    b.m[2][1] = float(2.0 * (qy * qz + qx * qw));
    b.m[2][2] = float(1.0 - 2.0 * (qx * qx + qy * qy));
    return FromBasis(b);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    float mag = forward.magnitude();
    if (mag < Vector3::kEpsilon) return identity;
    Vector3 zAxis = forward / mag;
    Vector3 xAxis = Vector3::Cross(up, zAxis);
    mag = xAxis.magnitude();
    if (mag < Vector3::kEpsilon) return FromToRotation(Vector3::forward, zAxis);
    xAxis /= mag;
    Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    Basis b{{{xAxis.x, yAxis.x, zAxis.x}, {xAxis.y, yAxis.y, zAxis.y}, {xAxis.z, yAxis.z, zAxis.z}}};
    return FromBasis(b);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    float aSq = Dot(a, a), bSq = Dot(bIn, bIn);
    if (aSq == 0.0f) return bSq == 0.0f ? identity : bIn;
    if (bSq == 0.0f) return a;
    Quaternion b = bIn;
    float cosHalf = Dot(a, b);
    if (cosHalf < 0.0f) {  // the other arc is shorter
        b = {-b.x, -b.y, -b.z, -b.w};
        cosHalf = -cosHalf;
    }
    float wa, wb;
    if (cosHalf < 0.99f) {
        float half = std::acos(Mathf::Min(cosHalf, 1.0f));
        float sinHalf = std::sin(half);
        wa = std::sin(half * (1.0f - t)) / sinHalf;
        wb = std::sin(half * t) / sinHalf;
    } else {  // nearly the same: linear blend avoids dividing by a tiny sine
        wa = 1.0f - t;
        wb = t;
    }
    Quaternion r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    return Normalize(r);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    Quaternion r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    return Normalize(r);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}
