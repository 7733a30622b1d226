#pragma once
// The tilt camera: a child of the active coaster model that follows it from behind, rolls with the phone
// while tilting is enabled and reports whether the player holds a right or a left tilt.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Transform;

class CameraTilt : public Behaviour {
public:
    // The live tilt camera, set when it is created; cleared when it is destroyed.
    static inline CameraTilt* instance = nullptr;
    // Frame rate the camera asks the host for when it is created.
    static constexpr int kTargetFrameRate = 600;

    CameraTilt();
    ~CameraTilt() override;

    Ref<Transform> target;   // followed now
    Ref<Transform> target1;  // the active coaster model
    Ref<Transform> target2;  // followed during rolls

    float distance = 7.0f;  // world units behind the target
    float height = 4.5f;    // world units above it, in its frame
    float damping = 5.0f;
    float rotationDamping = 10.0f;
    bool smoothRotation = true;
    bool followBehind = true;
    float wantedRotation = 0.0f;  // reset by every preset; nothing reads it

    float maxTiltAngleY = 35.0f;                // degrees; unused in motion
    float maxTiltAngleZ = 35.0f;                // degrees: the largest roll
    float accelerometerSmoothingFactor = 0.1f;  // per frame, not per second
    float zeroTiltSmoothingFactor = 0.015f;
    float smoothSpeed = 1000.0f;

    bool Enable_Tilt = false;                      // set and cleared by the level scripts
    Vector3 smoothedAcceleration = Vector3::zero;  // g, low-pass filtered accelerometer
    bool Right_Tilt = false;
    bool Left_Tilt = false;
    bool _isChecktilting = false;  // the roll has not come back to level yet
    Vector3 wantedPosition = Vector3::zero;
    Vector3 rot = Vector3::zero;  // roll target as Euler degrees; only z moves
    bool shakeonce = false;

    // Presets: 0..3; other indices change nothing.
    void SwitchCamera(int index);
    void Rollup_start();
    void Rolldown_start();
    void shake();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Preset(Transform* newTarget, bool keepTarget, bool smooth, bool behind, float dist, float h);
};
