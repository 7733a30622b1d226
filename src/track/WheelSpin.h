#pragma once
// A wheel that turns with the distance its cart rolls along the track.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Rigidbody;

namespace TarWhistle::Track {

class TrackCart;

class WheelSpin : public Behaviour {
public:
    float wheelRadius = 0.25f;  // world units
    Ref<TrackCart> cart;
    Ref<Rigidbody> rb;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace TarWhistle::Track
