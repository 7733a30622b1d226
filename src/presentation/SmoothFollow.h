#pragma once
// The follow camera on the object tagged "MainCamera": trails a pivot that rides on the train and swings
// the pivot round the train for side, front and crash views.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Transform;

class SmoothFollow : public Behaviour {
public:
    // The live follow camera, set when it starts; cleared when it is destroyed.
    static inline SmoothFollow* _instance = nullptr;

    SmoothFollow();
    ~SmoothFollow() override;

    Ref<Transform> target;          // the pivot on the train (a child of the train)
    float distance = 3.0f;          // world units behind (or in front of) the pivot
    float height = 3.0f;            // world units above the pivot, in its frame
    float damping = 5.0f;           // position catch-up rate, per second
    float rotationDamping = 10.0f;  // look catch-up rate, per second
    bool smoothRotation = true;
    bool followBehind = true;
    float wantedRotation = 0.0f;  // degrees: the yaw of the pivot relative to the train it swings to
    Quaternion fromRot = Quaternion::identity;
    Quaternion toRot = Quaternion::identity;

    // Presets 0..5; other indices change nothing.
    void SwitchCamera(int index);
    void CrashCam();

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
};
