#pragma once
// The HUD's track-switch button: ends a running switch lesson or forwards to the throttle's switch.
#include "platform/core/Behaviour.h"

class CanvasButtonEvents : public Behaviour {
public:
    CanvasButtonEvents() { SetCallbacks(0); }
    void tSwitch();
    void ChangeCamView();
};
