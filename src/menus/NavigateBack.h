#pragma once
// On the menu screens: reads the back key each frame and ignores it, so the back key leaves no screen.
#include "platform/core/Behaviour.h"

class NavigateBack : public Behaviour {
public:
    NavigateBack();

    int backPresses = 0;  // back-key presses seen (and ignored)

protected:
    void Update() override;
};
