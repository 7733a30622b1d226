#pragma once
// Pops a list of objects in from nothing to full size together, each time its panel becomes active.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

class GameObject;

class Itween2 : public Behaviour {
public:
    Itween2();

    EaseType mType = EaseType::linear;  // kept for the scene; the pop uses the tween library's default ease
    std::vector<Ref<GameObject>> o1;

protected:
    void OnEnable() override;
};
