#pragma once
// Small behaviours that change the track or the carts during a ride.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Rigidbody;

namespace TarWhistle::Track {

class Track;
class TrackCart;

// Once triggerCart rides triggerTrack, `switched` is turned to meet `switchedTo` start to start; then it
// never acts again.
class TriggerTrackSwitch : public Behaviour {
public:
    Ref<TrackCart> triggerCart;
    Ref<Track> triggerTrack;
    Ref<Track> switched;
    Ref<Track> switchedTo;

protected:
    void Update() override;
};

// Holds carts still (kinematic) until unlockCar reaches unlockPoint.
class CartFreezer : public Behaviour {
public:
    std::vector<Ref<TrackCart>> cartsToFreeze;
    Ref<TrackCart> unlockCar;
    Ref<Track> unlockPoint;

protected:
    void Start() override;
    void Update() override;
};

// Pushes a body with a constant force each frame while it is strictly within triggerDistance.
class ReverseForce : public Behaviour {
public:
    Ref<Rigidbody> thingToReverse;
    float triggerDistance = 1.0f;  // world units
    Vector3 force;                 // N, world space

protected:
    void Update() override;
};

}  // namespace TarWhistle::Track
