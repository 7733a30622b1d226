/*
 * Holds the longer Vector3 operations, which turn, ease or orthogonalise vectors. Slerp and
 * RotateTowards split a vector into length and direction, step the length as a number and turn the
 * direction with RotateAbout. Where no direction or no single turning axis exists, they fall back
 * to straight-line motion or to AnyPerpendicular.
 */
#include "platform/math/Vector3.h"

namespace {

// Rotation of v about a unit axis by angle radians (Rodrigues).
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
}

// Any unit vector perpendicular to unit n, chosen from the two largest components for stability.
Vector3 AnyPerpendicular(const Vector3& n) {
    // Past this bound z² exceeds 0.5, otherwise x² + y² is at least 0.5, so neither root is near
    // zero. (0, 0, 1) gives (0, -1, 0).
    if (std::fabs(n.z) > 0.70710678f) {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return {0.0f, -n.z * k, n.y * k};
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return {-n.y * k, n.x * k, 0.0f};
}

float ClampedMove(float from, float to, float maxDelta) {
    float delta = to - from;
    if (delta > 0.0f) return from + Mathf::Min(delta, maxDelta);
    return from - Mathf::Min(-delta, maxDelta);
}

// Margin on the cosine: 1e-6 is an angle of about 0.0014 radians.
constexpr float kParallel = 1e-6f;

}  // namespace

// From (2, 0, 0) to (0, 4, 0) at t = 0.5 the length is 3 and the turn 45 degrees, giving about
// (2.12, 2.12, 0).
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float aMag = a.magnitude(), bMag = b.magnitude();
    if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);
    float length = Mathf::LerpUnclamped(aMag, bMag, t);
    Vector3 aDir = a / aMag;
    float dot = Dot(a, b) / (aMag * bMag);
    if (dot > 1.0f - kParallel) return LerpUnclamped(a, b, t);
    // Opposite vectors have a zero cross product, so any perpendicular axis serves for the half
    // turn.
    if (dot < -1.0f + kParallel) return RotateAbout(aDir, AnyPerpendicular(aDir), Mathf::PI * t) * length;
    Vector3 axis = Normalize(Cross(a, b));
    return RotateAbout(aDir, axis, std::acos(dot) * t) * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float cMag = current.magnitude(), tMag = target.magnitude();
    if (cMag > kEpsilon && tMag > kEpsilon) {
        Vector3 cDir = current / cMag, tDir = target / tMag;
        float dot = Dot(cDir, tDir);
        if (dot > 1.0f - kParallel) return MoveTowards(current, target, maxMagnitudeDelta);
        // Length and angle have separate limits, so one may arrive before the other.
        float length = ClampedMove(cMag, tMag, maxMagnitudeDelta);
        if (dot < -1.0f + kParallel)
            return RotateAbout(cDir, AnyPerpendicular(cDir), Mathf::Min(maxRadiansDelta, Mathf::PI)) * length;
        float angle = std::acos(dot);
        Vector3 axis = Normalize(Cross(cDir, tDir));
        return RotateAbout(cDir, axis, Mathf::Min(maxRadiansDelta, angle)) * length;
    }
    return MoveTowards(current, target, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN returns here too.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // Never overshoot the original target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // output already equals the target, so the velocity becomes zero.
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    float mag = normal.magnitude();
    // normal must be unit length before the next line projects with it.
    normal = mag > kEpsilon ? normal / mag : right;
    tangent = tangent - normal * Dot(normal, tangent);
    mag = tangent.magnitude();
    tangent = mag > kEpsilon ? tangent / mag : AnyPerpendicular(normal);
}
