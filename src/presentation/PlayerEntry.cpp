/*
 * Turns two gate wings in opposite directions: a collider tagged "Player1" entering sends them to
 * 50 and -50 degrees, and a collider leaving sends them back to 0.
 */
#include "presentation/PlayerEntry.h"

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

PlayerEntry::PlayerEntry() {
    SetCallbacks(0);
}

void PlayerEntry::Swing(float angle) {
    GameObject* a = obj1.get();
    GameObject* b = obj2.get();
    // With either wing missing, the other does not move.
    if (!a || !b) return;
    Tween::RotateLocal(a, Vector3(0, 0, angle), kSwingTime).SetAxes(TweenAxes::Z).SetEase(EaseType::linear);
    Tween::RotateLocal(b, Vector3(0, 0, -angle), kSwingTime).SetAxes(TweenAxes::Z).SetEase(EaseType::linear);
}

void PlayerEntry::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player1")) Swing(kOpenAngle);
}

// Any collider leaving closes the gate, tagged or not.
void PlayerEntry::OnTriggerExit(Collider&) {
    Swing(0.0f);
}
