/*
 * Moves the camera after target in Update, using the distances of the last preset, then rolls it
 * by the filtered accelerometer while Enable_Tilt is set. Start applies preset 0, which copies
 * target1 into target, so a target1 assigned later needs target set as well. Without a target,
 * Update neither moves nor rolls the camera. Presets that are smooth and follow behind also turn
 * it to look at the target. The roll is written to localRotation, so it is relative to the parent.
 */
#include "presentation/CameraTilt.h"

#include "level/GameManager.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "presentation/GroundClearance.h"

namespace {
constexpr float kDeadZone = 3.1f;       // degrees of roll that count as level
constexpr float kTiltThreshold = 7.0f;  // degrees of roll that count as a tilt
// Compared with a squared length: the roll counts as level below about 0.00001 degrees.
constexpr float kZeroSqr = 9.9999994e-11f;

void HideIfActive(const Ref<GameObject>& obj) {
    if (GameObject* o = obj.get(); o && o->activeSelf()) o->SetActive(false);
}
}  // namespace

CameraTilt::CameraTilt() {
    SetCallbacks(kUpdate);
}

CameraTilt::~CameraTilt() {
    if (instance == this) instance = nullptr;
}

void CameraTilt::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraTilt::Awake() {
    instance = this;
    Application::targetFrameRate = kTargetFrameRate;
}

void CameraTilt::OnEnable() {
    shakeonce = false;
}

void CameraTilt::Start() {
    Preset(target1.get(), false, false, true, 10.0f, 4.5f);
}

// With keepTarget the current target stays and newTarget is ignored, which is why those callers
// pass nullptr. Without it, a null newTarget clears target and stops the following.
void CameraTilt::Preset(Transform* newTarget, bool keepTarget, bool smooth, bool behind, float dist,
                        float h) {
    if (!keepTarget) target = newTarget;
    smoothRotation = smooth, followBehind = behind, distance = dist, height = h;
    damping = 5.0f, rotationDamping = 10.0f, wantedRotation = 0.0f;
}

void CameraTilt::SwitchCamera(int index) {
    switch (index) {
        case 0:
            Preset(target1.get(), false, false, true, 10.0f, 4.5f);
            break;
        case 1:
            Preset(target2.get(), false, true, true, 6.5f, 4.0f);
            break;
        case 2:
            Preset(nullptr, true, true, true, 8.0f, 4.0f);
            break;
        case 3:
            Preset(nullptr, true, true, false, 0.5f, 2.2f);
            break;
        default:
            break;
    }
}

void CameraTilt::Rollup_start() {
    Preset(target2.get(), false, true, true, 6.5f, 4.0f);
}

void CameraTilt::Rolldown_start() {
    Preset(nullptr, true, true, true, 8.0f, 4.0f);
}

void CameraTilt::shake() {
    Tween::ShakeRotation(gameObject(), Vector3(0.0f, 0.0f, 45.0f), 1.0f);
    shakeonce = true;
}

void CameraTilt::Update() {
    GameManager* gm = GameManager::_instance;
    // shake() sets the flag, so a failed level shakes once until OnEnable re-arms it. Only this
    // frame is skipped; following goes on from the next.
    if (gm && gm->isLevelFailed && !shakeonce) {
        shake();
        return;
    }
    Transform* tgt = target.get();
    if (!tgt) return;
    Transform* self = transform();
    const float dt = Time::deltaTime;
    const float udt = Time::unscaledDeltaTime;

    if (followBehind) wantedPosition = tgt->TransformPoint(Vector3(0.0f, height, -distance));
    if (smoothRotation && !followBehind) {
        wantedPosition = tgt->TransformPoint(Vector3(0.0f, height, distance));
        rot = Vector3::zero;
    }
    // Covers a share of the remaining distance: with damping 5 and a 0.02 s frame, 10 percent. The
    // ground check comes after the easing, so it applies to the position really used.
    self->SetPosition(
        GroundClearance::Clear(Vector3::Lerp(self->position(), wantedPosition, Mathf::Clamp01(dt * damping))));
    if (smoothRotation && followBehind) {
        const Quaternion look = Quaternion::LookRotation(tgt->position() - self->position(), tgt->up());
        self->SetRotation(Quaternion::Slerp(self->rotation(), look, dt * rotationDamping));
    }

    // With smoothSpeed at 1000 this is 11000 times the frame time, about 183 at 1/60 s. The
    // clamped t and s below are then 1, and the roll is applied at once.
    const float snap = (smoothSpeed + 10000.0f) * udt;
    // Levels the camera after tilting is switched off; left out where the look-at rotation above
    // already sets the orientation.
    if (!Enable_Tilt && !(smoothRotation && followBehind) && _isChecktilting) {
        rot.z = Mathf::Lerp(rot.z, 0.0f, Mathf::Clamp01(zeroTiltSmoothingFactor * udt));
        self->localRotation = Quaternion::Slerp(self->localRotation, Quaternion::identity, snap);
    }
    if (_isChecktilting && rot.sqrMagnitude() < kZeroSqr) _isChecktilting = false;

    // Filtered every frame, tilting or not, so enabling tilt starts from a settled reading.
    smoothedAcceleration = Vector3::Lerp(smoothedAcceleration, Input::acceleration(),
                                         Mathf::Clamp01(accelerometerSmoothingFactor));
    if (!Enable_Tilt) return;

    _isChecktilting = true;
    // A sideways reading of 0.3 g gives 10.5 degrees; from 1 g on the roll stays at 35.
    rot.z = Mathf::Clamp(smoothedAcceleration.x * maxTiltAngleZ, -maxTiltAngleZ, maxTiltAngleZ);
    // Returning here leaves both tilt flags alone. A right tilt taken at 8 degrees is still held
    // at 5 and at 0, is dropped at -4 and becomes a left one below -7.
    if (Mathf::Abs(rot.z) <= kDeadZone) {
        rot.z = Mathf::Lerp(rot.z, 0.0f, Mathf::Clamp01(zeroTiltSmoothingFactor * udt));
        self->localRotation = Quaternion::Slerp(self->localRotation, Quaternion::Euler(rot), snap);
        return;
    }
    const float t = Mathf::Clamp01(snap);
    const float s = t * t * (3.0f - 2.0f * t);
    self->localRotation = Quaternion::Slerp(self->localRotation, Quaternion::Euler(rot), s);

    if (rot.z > kTiltThreshold) {
        Right_Tilt = true, Left_Tilt = false;
        if (gm) HideIfActive(gm->RightTilt_Help), HideIfActive(gm->ShowTiltpop);
    } else if (rot.z < -kTiltThreshold) {
        Right_Tilt = false, Left_Tilt = true;
        if (gm) HideIfActive(gm->LeftTilt_Help), HideIfActive(gm->ShowTiltpop);
    } else if ((rot.z > -2.0f && Left_Tilt) || (rot.z < 2.0f && Right_Tilt)) {
        // Only a tilt past the dead zone towards the other side drops a held direction.
        Right_Tilt = Left_Tilt = false;
    }
}
