/*
 * Breaks the train apart after a crash. SplitCarts starts one coroutine for each cart with a
 * rigidbody, pushing it down for a second, and another that waits, turns the carts, holds them
 * kinematic for a moment, then releases them at rest and fails the level. The pushes outlast the
 * freeze, so both coroutines write to the same bodies. Other code reaches the controller through
 * the static instance, set in Awake.
 */
#include "level/AllCartController.h"

#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunContext.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {
float RandomRange(float lo, float hi) { return Run::Range(RandomPurpose::CrashForces, lo, hi); }
}  // namespace

AllCartController::AllCartController() { RegisterMethod("SplitCarts", &AllCartController::SplitCarts); }

AllCartController::~AllCartController() {
    // Another controller may have taken the pointer since, so it is cleared only while it still
    // points here.
    if (instance == this) instance = nullptr;
}

void AllCartController::Awake() { instance = this; }

void AllCartController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AllCartController::SplitCarts() {
    for (auto& ref : Carts) {
        GameObject* cart = ref.get();
        if (!cart) continue;
        if (Rigidbody* rb = cart->GetComponent<Rigidbody>())
            StartCoroutine(ApplySmoothFallForce(rb, Vector3::down, CalculateForceMagnitude(cart), 1.0f));
    }
    for (auto& fx : Crasheffect)
        if (GameObject* g = fx.get()) g->SetActive(true);
    StartCoroutine(FreezeAndModifyCarts());
}

float AllCartController::CalculateForceMagnitude(GameObject* cartObject) const {
    Camera* cam = mainCamera.get();
    if (!cam || !cartObject) return 1000.0f;
    float distance = Vector3::Distance(cartObject->transform()->position(), cam->transform()->position());
    // The added 1 keeps the divisor above zero when cart and camera coincide. At distance 9, a
    // draw of 15 gives 15 / 10 = 1.5.
    return RandomRange(10.0f, 20.0f) / (distance + 1.0f);
}

Coroutine AllCartController::ApplySmoothFallForce(Ref<Rigidbody> body, Vector3 direction, float magnitude,
                                                  float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Resolved again each frame, since the body may be destroyed while the coroutine is
        // suspended.
        Rigidbody* rb = body.get();
        if (!rb) co_return;
        // The push fades linearly: with magnitude 1.5 and duration 1 it starts at 1.5 and is 0.75
        // after half a second.
        rb->AddForce(direction * (1.0f - elapsed / duration) * magnitude, ForceMode::Force);
        elapsed += Time::deltaTime;
        co_await NextFrame{};
    }
}

Coroutine AllCartController::FreezeAndModifyCarts() {
    co_await WaitForSeconds{0.7f};
    for (auto& ref : Carts) {
        GameObject* cart = ref.get();
        if (!cart) continue;
        Quaternion q = cart->transform()->rotation();
        cart->transform()->Rotate(Vector3(q.x, RandomRange(180.0f, 360.0f), q.z));
        if (Rigidbody* rb = cart->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
    }
    co_await WaitForSeconds{0.01f};
    for (auto& ref : Carts) {
        GameObject* cart = ref.get();
        if (!cart) continue;
        Rigidbody* rb = cart->GetComponent<Rigidbody>();
        if (!rb) continue;
        rb->SetIsKinematic(false);
        rb->SetMass(100000.0f);
        rb->SetConstraints(RigidbodyConstraints::None);
        rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
        rb->AddForce(Vector3::down * 0.1f, ForceMode::Force);
    }
    if (GameManager* gm = GameManager::_instance) gm->LevelFailed();
}
