#pragma once
// The animation controllers the game's figures and props use.
#include <memory>

#include "platform/anim/AnimatorController.h"

class StandardAnimators {
public:
    // Passengers and walkers. Bools "iswalk", "isidle"; triggers "enter" (sit down in the train), "idle",
    // "idle2", "idle3" (seated idle moves), "excited1", "excited2" (seated cheers), "die" (thrown out).
    // States: Idle (default), Walk, Sit, SitIdle, SitIdle2, SitIdle3, Cheer, Cheer2, Die.
    static std::shared_ptr<AnimatorController> Person();
    // Bool "open"; states Closed (default) and Open, swinging over 0.5 s.
    static std::shared_ptr<AnimatorController> Gate();
    // One looping state "Spin" turning the "Rotor" child; Animator::speed sets the rate.
    static std::shared_ptr<AnimatorController> Spinner();
};
