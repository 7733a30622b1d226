#pragma once
#include "platform/physics/Joint.h"

enum class ConfigurableJointMotion { Locked, Limited, Free };

struct SoftJointLimit {
    float limit = 0.0f;  // m for the linear limit, degrees for angular limits
};

// A six-axis joint. Its frame in the owner's local space: X = axis, Y = secondaryAxis made orthogonal to
// it, Z = X × Y. Linear axes measure the connected anchor's offset from the anchor along that frame; the
// linear limit is per axis (±limit). Angular axes measure the relative rotation from the rest pose as
// X-Y-Z Euler angles: X within [lowAngularXLimit, highAngularXLimit], Y within ±angularYLimit, Z within
// ±angularZLimit (degrees). Defaults: every axis free, axis (1,0,0), secondaryAxis (0,1,0).
class ConfigurableJoint : public Joint {
public:
    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& a);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }
    // All six at once: linear x, y, z, then angular x, y, z.
    void SetAllMotions(ConfigurableJointMotion m);

    SoftJointLimit linearLimit() const { return linearLimit_; }
    void SetLinearLimit(SoftJointLimit l);
    SoftJointLimit lowAngularXLimit() const { return lowAngularX_; }
    void SetLowAngularXLimit(SoftJointLimit l);
    SoftJointLimit highAngularXLimit() const { return highAngularX_; }
    void SetHighAngularXLimit(SoftJointLimit l);
    SoftJointLimit angularYLimit() const { return angularY_; }
    void SetAngularYLimit(SoftJointLimit l);
    SoftJointLimit angularZLimit() const { return angularZ_; }
    void SetAngularZLimit(SoftJointLimit l);

    // The connected body plays the owner's role (the frame and limits are measured on its side).
    bool swapBodies() const { return swapBodies_; }
    void SetSwapBodies(bool on);

    // Stored for scene content; the solver corrects drift on its own.
    enum class ProjectionMode { None, PositionAndRotation };
    ProjectionMode projectionMode() const { return projectionMode_; }
    void SetProjectionMode(ProjectionMode m) { projectionMode_ = m; }
    float projectionDistance() const { return projectionDistance_; }  // m
    void SetProjectionDistance(float m) { projectionDistance_ = m; }
    float projectionAngle() const { return projectionAngle_; }  // degrees
    void SetProjectionAngle(float deg) { projectionAngle_ = deg; }

    // Engine-internal.
    Quaternion Internal_LocalFrame() const override;
    void Internal_Limits(float lower[6], float upper[6]) const override;
    bool Internal_SwapBodies() const override { return swapBodies_; }

private:
    void SetMotion(int i, ConfigurableJointMotion m);

    Vector3 axis_ = Vector3::right;
    Vector3 secondaryAxis_ = Vector3::up;
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularX_;
    SoftJointLimit highAngularX_;
    SoftJointLimit angularY_;
    SoftJointLimit angularZ_;
    bool swapBodies_ = false;
    ProjectionMode projectionMode_ = ProjectionMode::None;
    float projectionDistance_ = 0.1f;
    float projectionAngle_ = 180.0f;
};
