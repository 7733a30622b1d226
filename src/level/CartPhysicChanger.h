#pragma once
// On "cartPhysicChanger" volumes: the coupling strength the train gets when it enters.
#include "platform/core/Behaviour.h"

class CartPhysicChanger : public Behaviour {
public:
    CartPhysicChanger() { SetCallbacks(0); }
    int breakTorque = 0;  // N and N·m for every coupling's break force and torque
};
