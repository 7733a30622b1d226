#pragma once
// The common step of every staged crash: a cart leaves the rail and tumbles as a heavy free body.
class Rigidbody;

namespace TarWhistle::Track {
class TrackCart;
}

struct CrashStaging {
    static constexpr float crashMass = 100.0f;  // kg; heavy enough that the wreck does not bounce about
    // Disables the cart's track following, sets the crash mass and freezes rotation about x and z.
    // Returns the cart's body (none when it has none).
    static Rigidbody* ThrowOffTrack(TarWhistle::Track::TrackCart& cart, bool freezeTilt = true);
};
