#pragma once
// A cart held on the rail of its current track piece by physics joints. Once per fixed step it predicts
// where it will be, re-aims a guide body onto the rail there, changes piece at the ends, applies the
// piece's acceleration and brake zones and handles the end of the line. Physics does the integration.
#include <cstdint>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "track/SimpleTransform.h"

class Collider;
class ConfigurableJoint;
class FixedJoint;
class GameObject;
class Rigidbody;

namespace TarWhistle::Track {

class Track;

class TrackCart : public Behaviour {
public:
    static constexpr float leadFactor = 1.0f;  // steps the cart predicts ahead
    static inline bool DebugDrawTracking = false;
    static inline bool DebugDrawSpeed = false;

    TrackCart();
    ~TrackCart() override;

    // The piece the cart rides. A scene may set it before the cart wakes; the cart then enters it properly
    // when it first becomes active.
    Ref<Track> _currentTrack;
    float clearingDistance = 0.5f;  // world units past an unconnected end before falling off; buffer size
    bool prorateForces = true;      // limit zone forces to what reaches the target speed in one step
    bool cartReversed = false;      // the cart faces against the piece's forward direction
    float curvePreservation = 0.0f;  // 0..1 share of the velocity turned onto the rail each step
    int brakesCooldown = 0;          // fixed steps during which brakes are not applied

    Ref<GameObject> guide;               // "TrackCartGuide", carries the two guide joints
    Ref<ConfigurableJoint> trackJoint;   // guide -> cart: the cart may only slide along the guide's z
    Ref<ConfigurableJoint> guideJoint;   // guide -> track body (or world): pins the guide on the rail
    Ref<FixedJoint> brakeJoint;          // cart -> track: holds a stopped cart
    Ref<ConfigurableJoint> endJoint;     // cart -> track: the end buffer
    Ref<Rigidbody> cartRB;
    Ref<Rigidbody> trackRB;  // body of a moving track (a lift), or none on static track

    Track* CurrentTrack() const { return _currentTrack.get(); }
    void SetCurrentTrack(Track* track);
    void SwitchCurrentSectionTo(Track* track) { SetCurrentTrack(track); }
    void RemoveFromTrack() { SetCurrentTrack(nullptr); }

    // World pose of the rail at the cart from the latest step (turned about when reversed); none before.
    const std::optional<SimpleTransform>& LastTangent() const { return lastTangent_; }
    void SetLastTangent(const std::optional<SimpleTransform>& t) { lastTangent_ = t; }

    // Velocity relative to the track surface along the rail (LastTangent when none given); zero off track.
    Vector3 GetVelocityOnTrack(const SimpleTransform* tangent = nullptr) const;
    // Velocity of the moving track's body at the tangent's position; zero on static track.
    Vector3 GetTrackVelocityAt(const SimpleTransform* tangent) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnJointBreak(float breakForce) override;

private:
    void SetupGuide();
    void DestroyGuide();
    SimpleTransform FollowRail();
    void RollTo(bool offEnd);
    void PreserveCurve(const SimpleTransform& tangent, const std::optional<SimpleTransform>& heldTo,
                       const Vector3& moved);
    void RepairVelocity(const std::optional<SimpleTransform>& tangent);
    float PushCart(const SimpleTransform& tangent);
    void ApplyForce(const Vector3& force);
    void UpdateEndBuffer(const SimpleTransform& tangent, float forwardness);
    void BlockMovement(const SimpleTransform& tangent, const Vector3& endPoint);
    std::vector<::Collider*> OwnColliders() const;

    std::optional<SimpleTransform> lastTangent_;
    std::optional<Vector3> lastPosition_;  // where the cart was at the start of the last step
    bool entered_ = false;  // the first activation has entered the preset piece
    // A velocity to write once the next physics step has run (leaving a moving track).
    std::optional<Vector3> pendingVelocity_;
    int64_t pendingAfterStep_ = 0;
};

}  // namespace TarWhistle::Track
