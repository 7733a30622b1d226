#pragma once
// On carts with a coupling joint: a coupling that broke fails the level once.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ConfigurableJoint;

namespace TarWhistle::Track {
class TrackCart;
}

class CartJointCheck : public Behaviour {
public:
    std::vector<Ref<TarWhistle::Track::TrackCart>> allCarts;
    bool gameIsRunning = false;
    // The coupling watched: this cart's joint to another cart (the track's own end buffer is also a
    // configurable joint on the cart and comes and goes, so it must not count).
    Ref<ConfigurableJoint> coupling;

protected:
    void Start() override;
    void Update() override;

private:
    bool watching_ = false;  // a coupling was found at start
};
