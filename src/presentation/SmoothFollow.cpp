/*
 * Splits the camera's motion in two. Update swings the pivot's local yaw towards wantedRotation,
 * and FixedUpdate eases the camera towards a point set off from that pivot and turns it to look
 * back at it. SwitchCamera and CrashCam mostly just set the numbers that both steps read, so a
 * change of view shows as a glide over the following frames.
 */
#include "presentation/SmoothFollow.h"

#include "platform/core/Core.h"
#include "presentation/GroundClearance.h"

SmoothFollow::SmoothFollow() {
    SetCallbacks(kFixedUpdate | kUpdate);
}

SmoothFollow::~SmoothFollow() {
    // Only the registered camera clears the pointer, so destroying an older one leaves a newer
    // camera's registration alone.
    if (_instance == this) _instance = nullptr;
}

void SmoothFollow::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SmoothFollow::Start() {
    _instance = this;
    SwitchCamera(0);
    if (Transform* pivot = target.get()) pivot->localPosition = Vector3(0.0f, 3.2f, -2.0f);
}

void SmoothFollow::SwitchCamera(int index) {
    switch (index) {
        case 0:
            damping = 5, rotationDamping = 10, smoothRotation = true, followBehind = true;
            distance = 2, height = 1.8f, wantedRotation = 0;
            break;
        case 1:
            // Presets 1 to 4 leave smoothRotation and followBehind as the previous view set them;
            // only 0, 5 and CrashCam write them.
            damping = 5, rotationDamping = 5, distance = 8, height = 4, wantedRotation = 90;
            break;
        case 2:
            damping = 5, rotationDamping = 5, distance = 12, height = 7, wantedRotation = -90;
            break;
        case 3:
            damping = 2, rotationDamping = 5, distance = 12, height = 7, wantedRotation = 180;
            break;
        case 4:
            damping = 5, rotationDamping = 5, distance = 15, height = 1, wantedRotation = 180;
            // The only preset that snaps the pivot round instead of swinging it.
            if (Transform* pivot = target.get()) pivot->SetLocalEulerAngles(Vector3(0, 180, 0));
            break;
        case 5:
            damping = 5, rotationDamping = 5, smoothRotation = true, followBehind = true;
            distance = 10, height = 0.3f, wantedRotation = 0;
            break;
        default:
            break;
    }
}

void SmoothFollow::CrashCam() {
    // A rate of 0.1 makes the camera almost hang in place: with a 0.02 s step it closes 0.2% of
    // the gap per step, against 10% at a damping of 5.
    damping = 0.1f, rotationDamping = 0.1f, smoothRotation = true, followBehind = true;
    distance = 2.5f, height = 1.2f, wantedRotation = -30;
}

void SmoothFollow::FixedUpdate() {
    Transform* pivot = target.get();
    if (!pivot) return;
    Transform* self = transform();
    const float dt = Time::fixedDeltaTime;
    // The offset is in the pivot's frame, so it pitches and banks with the train, and yawing the
    // pivot sweeps the camera round it.
    const Vector3 wanted = pivot->TransformPoint(Vector3(0.0f, height, followBehind ? -distance : distance));
    self->SetPosition(GroundClearance::Clear(Vector3::Lerp(self->position(), wanted, Mathf::Clamp01(dt * damping))));
    // Measured after the move, so the look is aimed from the new position. The pivot's up vector
    // makes the camera roll with the train.
    const Vector3 toPivot = pivot->position() - self->position();
    const Quaternion look = Quaternion::LookRotation(toPivot, pivot->up());
    if (smoothRotation)
        self->SetRotation(Quaternion::Slerp(self->rotation(), look, dt * rotationDamping));
    else
        self->SetRotation(look);
}

void SmoothFollow::Update() {
    Transform* pivot = target.get();
    if (!pivot) return;
    fromRot = pivot->localRotation;
    const Vector3 e = pivot->localEulerAngles();
    // Only the yaw is replaced; the pivot keeps its own pitch and roll.
    toRot = Quaternion::Euler(e.x, wantedRotation, e.z);
    // Slerp by the frame time: the swing slows as it closes in.
    pivot->localRotation = Quaternion::Slerp(fromRot, toRot, Time::deltaTime);
}
