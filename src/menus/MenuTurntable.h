#pragma once
// Turns the menu's 3D background slowly about the world's up axis.
#include "platform/core/Behaviour.h"

class MenuTurntable : public Behaviour {
public:
    MenuTurntable();

    float degreesPerSecond = 6.0f;

protected:
    void Update() override;
};
