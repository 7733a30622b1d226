#pragma once
// Keyboard driving for desktop players: Up/W holds the accelerator, Down/S brakes, Space presses the
// switch button; they work only while the HUD is shown. Esc (the back key) is the level scene's own.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class CanvasButtonEvents;
class GameObject;
class SpeedControl;

class DriveKeyboard : public Behaviour {
public:
    Ref<SpeedControl> speedControl;
    Ref<CanvasButtonEvents> switchButton;
    Ref<GameObject> hud;

protected:
    void Update() override;

private:
    bool holding_ = false;  // this keyboard holds the accelerator
};
