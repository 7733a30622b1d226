/*
 * Three behaviours that test a condition every frame and then change the track or a body. The
 * track switch and the freezer act once and disable themselves. The force keeps acting for as long
 * as its body is near.
 */
#include "track/CartModifiers.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "track/Track.h"
#include "track/TrackCart.h"

namespace TarWhistle::Track {

void TriggerTrackSwitch::Update() {
    TrackCart* cart = triggerCart.get();
    // An unset trigger track must not match a cart that is on no track.
    if (!cart || !triggerTrack || cart->CurrentTrack() != triggerTrack.get()) return;
    Track* s = switched.get();
    Track* to = switchedTo.get();
    if (s && to) {
        // Unlinks the old predecessor first; otherwise it would still lead into the piece after
        // that has been turned away.
        if (Track* prev = s->PrevTrack()) prev->SetNextTrack(nullptr);
        s->SetTrackAbsoluteStart(to->TrackAbsoluteStart().AboutFaced());
        s->SetPrevTrack(to);
        to->SetPrevTrack(s);
    }
    // Reached even when either piece is missing, so the switch gets a single try.
    SetEnabled(false);
}

void CartFreezer::Start() {
    for (auto& ref : cartsToFreeze)
        if (TrackCart* cart = ref.get())
            if (auto* body = cart->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

void CartFreezer::Update() {
    TrackCart* cart = unlockCar.get();
    if (!cart || !unlockPoint || cart->CurrentTrack() != unlockPoint.get()) return;
    // Releases the same list that Start froze; empty references and carts without a Rigidbody are
    // skipped in both.
    for (auto& ref : cartsToFreeze)
        if (TrackCart* c = ref.get())
            if (auto* body = c->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
    SetEnabled(false);
}

void ReverseForce::Update() {
    Rigidbody* body = thingToReverse.get();
    if (!body) return;
    if (Vector3::Distance(body->position(), transform()->position()) < triggerDistance) body->AddForce(force);
}

}  // namespace TarWhistle::Track
