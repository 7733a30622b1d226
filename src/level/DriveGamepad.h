#pragma once
// Game-controller driving: the right trigger is the accelerator, held as deep as it is pressed (the
// throttle rises as with the accelerator button and stops at the trigger's depth); the left trigger or B
// brakes, A switches track, Start opens and closes the pause page. The left stick tilts (the platform
// feeds it as the phone's roll). Like the keyboard, the pad drives only while the HUD is shown.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class CanvasButtonEvents;
class GameObject;
class SpeedControl;

class DriveGamepad : public Behaviour {
public:
    static constexpr float kTriggerPressed = 0.08f;  // trigger depth that counts as pressed
    static constexpr float kBrakeTrigger = 0.5f;     // left-trigger depth that brakes

    Ref<SpeedControl> speedControl;
    Ref<CanvasButtonEvents> switchButton;
    Ref<GameObject> hud;

    DriveGamepad();

protected:
    void Update() override;

private:
    bool holding_ = false;      // this pad holds the accelerator
    bool brakeTrigger_ = false;  // the left trigger was past its braking depth last frame
};
