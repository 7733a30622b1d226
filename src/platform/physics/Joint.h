#pragma once
// Base of the joints. A joint lives on the object of the body it constrains (a Rigidbody is added when
// missing) and ties it to connectedBody, or to the world when that is null.
//
// Rest pose: the relative pose of the two bodies that the joint holds. It is taken from the transforms
// when the joint is enabled, on every SetConnectedBody call (even with the same body, so setting null and
// back re-aims the joint at the present poses) and on ResetRestPose. The connected anchor follows it when
// autoConfigureConnectedAnchor is on.
//
// Breaking: after each step the force (N) and torque (N·m) the joint applied are compared with breakForce
// and breakTorque; when either is exceeded the joint is switched off, OnJointBreak(breakForce) runs on
// the behaviours of its object, and the joint component is destroyed at once.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

struct PhysicsJointRecord;
class PhysicsWorld;
class Rigidbody;

class Joint : public Behaviour {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    // Takes the present poses as the rest pose, keeping the connected body.
    void ResetRestPose();

    // Local space of this object (scaled by its lossyScale).
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    // Local space of the connected body, or world space without one. Recomputed at every rest pose
    // while autoConfigureConnectedAnchor is on.
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);

    float breakForce() const { return breakForce_; }  // N, infinity: never breaks
    void SetBreakForce(float n) { breakForce_ = n; }
    float breakTorque() const { return breakTorque_; }  // N·m
    void SetBreakTorque(float nm) { breakTorque_ = nm; }
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // Force (N) and torque (N·m) the joint applied to this object's body in the last step, world space.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

    // Engine-internal.
    struct RestPose {
        Vector3 ownerPosition;
        Quaternion ownerRotation = Quaternion::identity;
        Vector3 connectedPosition;
        Quaternion connectedRotation = Quaternion::identity;
        Vector3 ownerScale = Vector3::one;
        Vector3 connectedScale = Vector3::one;
        bool connected = false;  // taken with a connected body
    };
    const RestPose& Internal_RestPose() const { return rest_; }
    // The connected body was destroyed: hold on to the world where the bodies are now.
    void Internal_RecaptureAfterLoss() { CaptureRestPose(); }
    PhysicsJointRecord* Internal_Record() const { return rec_; }
    void Internal_SetRecord(PhysicsJointRecord* r) { rec_ = r; }
    // The joint's frame in the owner's local space (rows of the limits); identity for a fixed joint.
    virtual Quaternion Internal_LocalFrame() const { return Quaternion::identity; }
    // Per axis (0-2 linear, 3-5 angular): lower > upper is free, equal is locked, in m and radians.
    virtual void Internal_Limits(float lower[6], float upper[6]) const;
    virtual bool Internal_SwapBodies() const { return false; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Tells the world the joint's settings changed.
    void MarkDirty();

private:
    void CaptureRestPose();
    void ConfigureConnectedAnchor();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_ = Vector3::zero;
    Vector3 connectedAnchor_ = Vector3::zero;
    bool autoConfigure_ = true;
    float breakForce_ = Mathf::Infinity;
    float breakTorque_ = Mathf::Infinity;
    bool enableCollision_ = false;
    RestPose rest_;
    PhysicsJointRecord* rec_ = nullptr;  // owned by the world
};
