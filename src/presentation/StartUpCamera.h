#pragma once
// The opening move: flies the main camera from one marker to another while looking at a target.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Transform;

class StartUpCamera : public Behaviour {
public:
    StartUpCamera();

    Ref<Transform> fromPos;  // marker the camera starts at
    Ref<Transform> toPos;    // marker it flies to
    Ref<Transform> target;   // looked at every frame

    static constexpr float kOpeningTime = 6.0f;  // s
    static constexpr float kParkingTime = 9.0f;  // s

    // The same flight with the parking time; a hook for the scene.
    void ParkingCamera();

protected:
    void Start() override;
    void Update() override;
};
