#pragma once
// On carts with a coupling joint: a coupling that broke fails the level once.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace TarWhistle::Track {
class TrackCart;
}

class CartJointCheck : public Behaviour {
public:
    std::vector<Ref<TarWhistle::Track::TrackCart>> allCarts;
    bool gameIsRunning = false;

protected:
    void Start() override;
    void Update() override;
};
