#pragma once
// Spins its object about its own z axis.
#include "platform/core/Behaviour.h"

class Rotate : public Behaviour {
public:
    Rotate();
    float degreesPerSecond = 80.0f;

protected:
    void Update() override;
};
