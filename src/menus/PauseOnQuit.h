#pragma once
// In a level: the back key (Escape on a desktop) toggles the pause page through the level controller.
#include "platform/core/Behaviour.h"

class PauseOnQuit : public Behaviour {
public:
    PauseOnQuit();

protected:
    void Update() override;
};
