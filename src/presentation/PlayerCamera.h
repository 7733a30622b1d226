#pragma once
// A simple chase camera that only slides along z behind (or level with) its player.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Transform;

class PlayerCamera : public Behaviour {
public:
    PlayerCamera();

    Ref<Transform> Player;
    float distance = 0.0f;  // world units behind along z; also the roll offset of the back view, degrees
    float damping = 0.0f;   // per second
    Vector3 fromPos, toPos;
    Quaternion fromRot = Quaternion::identity, toRot = Quaternion::identity;
    bool isFront = true;
    bool isBack = false;

protected:
    void Update() override;
};
