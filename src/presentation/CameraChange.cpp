/*
 * Counts trigger entries by colliders tagged "Character"; the fourth disables cam1, shows GameUI
 * and disables the component, which the enabled() test checks on later entries.
 */
#include "presentation/CameraChange.h"

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

CameraChange::CameraChange() {
    SetCallbacks(0);
}

void CameraChange::OnTriggerEnter(Collider& other) {
    if (!enabled() || !other.CompareTag("Character")) return;
    if (++peoplenumber < kPassengersToHandOver) return;
    if (Camera* c = cam1.get()) c->SetEnabled(false);
    if (GameObject* ui = GameUI.get()) ui->SetActive(true);
    // Later entries are not counted.
    SetEnabled(false);
}
