/*
 * Stores the joint's settings and turns them into what the solver needs: a local frame and six
 * lower/upper pairs, with linear axes at 0 to 2 and angular ones at 3 to 5. The physics setters
 * here end in MarkDirty so that a live joint is reported as changed.
 */
#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>

void ConfigurableJoint::SetAxis(const Vector3& a) {
    axis_ = a;
    MarkDirty();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
    secondaryAxis_ = a;
    MarkDirty();
}

void ConfigurableJoint::SetMotion(int i, ConfigurableJointMotion m) {
    motion_[i] = m;
    MarkDirty();
}

void ConfigurableJoint::SetAllMotions(ConfigurableJointMotion m) {
    for (auto& x : motion_) x = m;
    MarkDirty();
}

void ConfigurableJoint::SetLinearLimit(SoftJointLimit l) {
    linearLimit_ = l;
    MarkDirty();
}
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit l) {
    lowAngularX_ = l;
    MarkDirty();
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit l) {
    highAngularX_ = l;
    MarkDirty();
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit l) {
    angularY_ = l;
    MarkDirty();
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit l) {
    angularZ_ = l;
    MarkDirty();
}

void ConfigurableJoint::SetSwapBodies(bool on) {
    swapBodies_ = on;
    MarkDirty();
}

Quaternion ConfigurableJoint::Internal_LocalFrame() const {
    Vector3 x = axis_.normalized();
    // Without this fallback a zero axis would make the cross products below zero too.
    if (x.sqrMagnitude() == 0.0f) x = Vector3::right;
    // Removes the part along x: axis (1, 0, 0) with secondary (1, 1, 0) leaves (0, 1, 0).
    Vector3 y = secondaryAxis_ - x * Vector3::Dot(secondaryAxis_, x);
    if (y.sqrMagnitude() < 1e-10f) {
        // Secondary axis along the primary one: any perpendicular will do.
        y = Vector3::Cross(x, std::abs(x.y) < 0.9f ? Vector3::up : Vector3::right);
    }
    y.Normalize();
    Vector3 z = Vector3::Cross(x, y);
    // LookRotation maps local +Z to z and +Y to y, and so +X to Cross(y, z) == x.
    return Quaternion::LookRotation(z, y);
}

void ConfigurableJoint::Internal_Limits(float lower[6], float upper[6]) const {
    auto set = [&](int i, float lo, float hi) {
        switch (motion_[i]) {
            case ConfigurableJointMotion::Locked:
                lower[i] = upper[i] = 0.0f;
                break;
            case ConfigurableJointMotion::Limited:
                // Sorting matters because lower above upper means free: low 30 and high -10 still
                // limit the axis to -10..30 degrees.
                lower[i] = std::min(lo, hi);
                upper[i] = std::max(lo, hi);
                break;
            case ConfigurableJointMotion::Free:
                // An inverted range is Bullet's mark for an unlimited axis.
                lower[i] = 1.0f;
                upper[i] = -1.0f;
                break;
        }
    };
    // A negative linear limit counts as 0 and pins a Limited axis, while the Y and Z angles use
    // their size: -20 gives ±20 degrees, about ±0.349 rad.
    const float l = std::max(0.0f, linearLimit_.limit);
    for (int i = 0; i < 3; ++i) set(i, -l, l);
    set(3, lowAngularX_.limit * Mathf::Deg2Rad, highAngularX_.limit * Mathf::Deg2Rad);
    set(4, -std::abs(angularY_.limit) * Mathf::Deg2Rad, std::abs(angularY_.limit) * Mathf::Deg2Rad);
    set(5, -std::abs(angularZ_.limit) * Mathf::Deg2Rad, std::abs(angularZ_.limit) * Mathf::Deg2Rad);
}
