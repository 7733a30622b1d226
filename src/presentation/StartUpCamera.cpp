/*
 * Puts the main camera on fromPos, tweens it to toPos, and meanwhile turns this component's own
 * object towards the target every frame. The flight finds its camera by tag, while the look acts
 * on the object that carries the component.
 */
#include "presentation/StartUpCamera.h"

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace {
void FlyMainCamera(Transform* to, float time) {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    if (!cam || !to) return;
    // The marker's position is read once, here, so moving the marker during the flight does not
    // bend the path.
    Tween::Move(cam, to->position(), time).SetDelay(0.0f).SetEase(EaseType::easeOutExpo);
}
}  // namespace

StartUpCamera::StartUpCamera() {
    SetCallbacks(kUpdate);
}

void StartUpCamera::Start() {
    if (Camera* main = Camera::main(); main && fromPos) main->transform()->SetPosition(fromPos->position());
    FlyMainCamera(toPos.get(), kOpeningTime);
}

void StartUpCamera::ParkingCamera() {
    FlyMainCamera(toPos.get(), kParkingTime);
}

void StartUpCamera::Update() {
    if (Transform* t = target.get()) transform()->LookAt(t->position(), t->up());
}
