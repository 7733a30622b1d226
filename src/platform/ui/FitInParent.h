#pragma once
// Shrinks a fixed-size panel (never grows it) so it fits inside its parent's rect with a margin: a
// dialog designed for a landscape window stays whole in a narrow portrait one, and follows a resize.
#include "platform/core/Behaviour.h"

class FitInParent : public Behaviour {
public:
    FitInParent() { SetCallbacks(kLateUpdate); }

    float margin = 8.0f;  // parent units left free on each side

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};
