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
    // Degrees turned since start; advances the same whether or not anything is drawn.
    float spunDegrees() const { return spun_; }

protected:
    void Start() override;
    void Update() override;

private:
    float spun_ = 0.0f;
    float unposed_ = 0.0f;  // degrees turned but not yet written to the pose (nothing was drawn)
};

}  // namespace TarWhistle::Track
