#pragma once
// Slides five objects in from the side, 0.3 s apart, each time its panel becomes active.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

class GameObject;

class Itween1 : public Behaviour {
public:
    Itween1();

    EaseType mType = EaseType::linear;
    Ref<GameObject> o1, o2, o3, o4, o5;

protected:
    void OnEnable() override;
};
