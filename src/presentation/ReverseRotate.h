#pragma once
// Spins its object about its own z axis the other way.
#include "platform/core/Behaviour.h"

class ReverseRotate : public Behaviour {
public:
    ReverseRotate();
    float degreesPerSecond = 80.0f;

protected:
    void Update() override;
};
