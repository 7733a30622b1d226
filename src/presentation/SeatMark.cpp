/*
 * Polls the rider each frame until it has entered, then destroys the collider and the body and
 * disables itself, which ends the polling too.
 */
#include "presentation/SeatMark.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/MarlowindCharacters.h"

SeatMark::SeatMark() {
    SetCallbacks(kUpdate);
}

void SeatMark::Update() {
    const MarlowindCharacters* r = rider.get();
    // A mark with no rider does not wait: it falls through and is stripped on its first update.
    if (r && !r->isEntered) return;
    if (auto* box = GetComponent<BoxCollider>()) Destroy(box);
    if (auto* rb = GetComponent<Rigidbody>()) Destroy(rb);
    SetEnabled(false);
}
