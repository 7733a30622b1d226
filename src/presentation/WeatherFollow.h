#pragma once
// Keeps a weather emitter above and ahead of what it follows, upright whatever the train does in loops.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Transform;

class WeatherFollow : public Behaviour {
public:
    WeatherFollow();

    Ref<Transform> target;
    float height = 14.0f;  // world units above the target
    float ahead = 10.0f;   // world units ahead, along the target's heading on the ground

protected:
    void LateUpdate() override;
};
