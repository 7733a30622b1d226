#pragma once
// A bystander walking a loop of way points.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Animator;
class Transform;

class WayPoints : public Behaviour {
public:
    WayPoints();

    std::vector<Ref<Transform>> wayPoints;  // walked in order, then from the first again
    int targetPoint = 0;
    float speed = 1.0f;  // world units per second
    Ref<Animator> anim;

    void increaseTargetInt();

protected:
    void Start() override;
    void Update() override;
};
