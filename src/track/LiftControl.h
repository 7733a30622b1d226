#pragma once
// Carries a piece of track (and the cart on it) between the end of a feed-in piece at the bottom and the
// start of a feed-out piece at the top. The lift's body rides a lifter cart that is driven by its own
// guide track's zones; the lifted piece moves with that body.
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace TarWhistle::Track {

class Track;
class TrackCart;

class LiftControl : public Behaviour {
public:
    LiftControl();

    Ref<Track> feedInTrack;    // its end is the bottom stop
    Ref<Track> feedOutTrack;   // its start is the top stop
    Ref<Track> liftedTrack;    // carried by the lift
    Ref<TrackCart> lifterCart;  // moves the lift along its own guide track
    Ref<TrackCart> passengerCart;
    float liftSpeed = 4.0f;  // world units per second
    Coroutine (LiftControl::*stateAction)() = nullptr;

    // Writes both zones of a piece: acceleration toward |speed| (Forward for speed > 0, else Backward),
    // brakes at |speed| in both directions.
    static void SetTrackSpeed(Track* track, float speed, float force = 1000.0f);
    // Applies SetTrackSpeed to every lifter track.
    void SetLiferSpeed(float speed);
    void SetLifterToMove(float deltaHeight);
    // The lifter cart's piece, then every NextTrack after it, then every PrevTrack before it.
    std::vector<Track*> LifterTracks() const;
    float SpeedFor(float deltaHeight) const;

    Coroutine TravelToBottom();
    Coroutine TravelToTop();
    Coroutine TravelToX(Vector3 position);
    Coroutine WaitForCart();
    Coroutine WaitForCartToLeave();

protected:
    void Start() override;

private:
    Coroutine RunLogic();
};

}  // namespace TarWhistle::Track
