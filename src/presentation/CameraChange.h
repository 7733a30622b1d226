#pragma once
// The boarding hand-over: switches off the boarding camera once four passengers entered the train.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Camera;
class GameObject;

class CameraChange : public Behaviour {
public:
    CameraChange();

    static constexpr int kPassengersToHandOver = 4;

    Ref<Camera> cam1;
    Ref<Camera> cam2;  // unused
    int peoplenumber = 0;
    Ref<GameObject> GameUI;  // shown at hand-over; may be absent

protected:
    void OnTriggerEnter(Collider& other) override;
};
