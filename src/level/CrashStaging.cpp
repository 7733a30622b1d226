/*
 * Turns a railed cart into a free body, disabling its track component before touching the
 * rigidbody.
 */
#include "level/CrashStaging.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "track/TrackCart.h"

Rigidbody* CrashStaging::ThrowOffTrack(TarWhistle::Track::TrackCart& cart, bool freezeTilt) {
    cart.SetEnabled(false);
    Rigidbody* rb = cart.GetComponent<Rigidbody>();
    // A cart without a body has still stopped following the track.
    if (!rb) return nullptr;
    rb->SetMass(crashMass);
    if (freezeTilt)
        rb->SetConstraints(rb->constraints() | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationZ);
    return rb;
}
