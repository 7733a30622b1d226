/*
 * Runs a lift as a cycle of four coroutine states: align with the feed-in end, wait for a cart and
 * centre it, align with the feed-out start, wait for the cart to leave. Each state stores its
 * successor in stateAction, and RunLogic starts whichever is stored there. Movement comes only
 * from rewriting zone records, and the lifted piece is linked to a feed piece only after the two
 * are aligned.
 */
#include "track/LiftControl.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "track/Track.h"
#include "track/TrackCart.h"

namespace TarWhistle::Track {

LiftControl::LiftControl() { SetCallbacks(0); }

void LiftControl::Start() {
    if (!feedInTrack || !feedOutTrack || !liftedTrack || !lifterCart) {
        Log::Error("LiftControl needs feedInTrack, feedOutTrack, liftedTrack and lifterCart", gameObject());
        return;
    }
    stateAction = &LiftControl::TravelToBottom;
    // Asks for standstill on the feed-in piece until TravelToBottom has aligned and linked the
    // lifted piece.
    SetTrackSpeed(feedInTrack.get(), 0.0f);
    StartCoroutine(RunLogic());
}

Coroutine LiftControl::RunLogic() {
    for (;;) {
        auto state = stateAction;
        if (!state) co_return;
        co_await (this->*state)();
        // A state that ends in the same frame still lets the frame go on.
        if (stateAction == state) co_await NextFrame{};
    }
}

void LiftControl::SetTrackSpeed(Track* track, float speed, float force) {
    if (!track || !track->acceleration || !track->brakes) return;
    // The records are changed in place, so anything sharing them sees the new values too. A speed
    // of 0 makes both zones aim for standstill with the full force still available.
    track->acceleration->targetSpeed = Mathf::Abs(speed);
    track->acceleration->maxForce = force;
    track->acceleration->direction = speed > 0.0f ? ActDirection::Forward : ActDirection::Backward;
    track->brakes->targetSpeed = Mathf::Abs(speed);
    track->brakes->maxForce = force;
    track->brakes->direction = ActDirection::Both;
}

std::vector<Track*> LiftControl::LifterTracks() const {
    std::vector<Track*> out;
    TrackCart* cart = lifterCart.get();
    Track* first = cart ? cart->CurrentTrack() : nullptr;
    if (!first) return out;
    // A closed loop of lifter tracks is walked once.
    auto seen = [&out](Track* t) { return std::find(out.begin(), out.end(), t) != out.end(); };
    out.push_back(first);
    for (Track* t = first->NextTrack(); t && !seen(t); t = t->NextTrack()) out.push_back(t);
    // In a closed loop the walk forward has already listed the whole ring, so this one stops at
    // its first step.
    for (Track* t = first->PrevTrack(); t && !seen(t); t = t->PrevTrack()) out.push_back(t);
    return out;
}

void LiftControl::SetLiferSpeed(float speed) {
    for (Track* t : LifterTracks()) SetTrackSpeed(t, speed);
}

float LiftControl::SpeedFor(float d) const {
    float s = liftSpeed;
    // Both reductions apply close to the stop. With liftSpeed 4, a distance of 2 gives 4, -0.5
    // gives -2 and 0.1 gives 1.
    if (Mathf::Abs(d) < 1.0f) s *= 0.5f;
    if (Mathf::Abs(d) < 0.25f) s *= 0.5f;
    if (d < 0.0f) s = -s;
    return s;
}

void LiftControl::SetLifterToMove(float deltaHeight) { SetLiferSpeed(SpeedFor(deltaHeight)); }

Coroutine LiftControl::TravelToX(Vector3 position) {
    Log::Info("Travelling to " + position.ToString(), gameObject());
    // Unlinks the lifted piece at both ends before it moves, so that no joint stays connected
    // across a height gap.
    feedInTrack->SetNextTrack(nullptr);
    feedOutTrack->SetPrevTrack(nullptr);
    liftedTrack->SetNextTrack(nullptr);
    liftedTrack->SetPrevTrack(nullptr);
    const float target = position.y;
    for (;;) {
        // Only the height of the lifted piece's start is steered by, at the bottom and at the top
        // alike.
        const float height = liftedTrack->TrackAbsoluteStart().position.y;
        SetLifterToMove(target - height);
        co_await NextFrame{};
        if (Mathf::Abs(target - height) <= 0.1f) {
            SetLiferSpeed(0.0f);
            Log::Info("Tracks aligned", gameObject());
            co_return;
        }
    }
}

Coroutine LiftControl::TravelToBottom() {
    co_await TravelToX(feedInTrack->TrackAbsoluteEnd().position);
    // Each side holds its own link, so both must be set, and this comes before the feed-in piece
    // starts to run.
    feedInTrack->SetNextTrack(liftedTrack.get());
    liftedTrack->SetPrevTrack(feedInTrack.get());
    SetTrackSpeed(feedInTrack.get(), liftSpeed);
    stateAction = &LiftControl::WaitForCart;
}

Coroutine LiftControl::WaitForCart() {
    // A cart left over from an earlier round would end the wait below at once.
    passengerCart = nullptr;
    SetTrackSpeed(liftedTrack.get(), liftSpeed);
    Log::Info("Waiting for cart", gameObject());
    {
        auto connection = liftedTrack->onCartEnter.Add([this](TrackCart* cart) { passengerCart = cart; });
        while (!passengerCart) co_await NextFrame{};
    }
    Log::Info("Cart arrived, waiting for centering", gameObject());
    auto closerToStart = [this] {
        TrackCart* cart = passengerCart.get();
        // A lost cart ends the centering wait instead of blocking the lift; WaitForCartToLeave
        // then finds no passenger and the cycle goes on.
        if (!cart || !liftedTrack) return false;
        const Vector3 p = cart->transform()->position();
        return Vector3::Distance(p, liftedTrack->TrackAbsoluteStart().position) <
               Vector3::Distance(p, liftedTrack->TrackAbsoluteEnd().position);
    };
    while (closerToStart()) co_await NextFrame{};
    // The cart has reached the middle. Stopping the feed-in piece as well keeps the next cart from
    // following it.
    SetTrackSpeed(liftedTrack.get(), 0.0f);
    SetTrackSpeed(feedInTrack.get(), 0.0f);
    Log::Info("Cart in place", gameObject());
    stateAction = &LiftControl::TravelToTop;
}

Coroutine LiftControl::TravelToTop() {
    co_await TravelToX(feedOutTrack->TrackAbsoluteStart().position);
    feedOutTrack->SetPrevTrack(liftedTrack.get());
    liftedTrack->SetNextTrack(feedOutTrack.get());
    stateAction = &LiftControl::WaitForCartToLeave;
}

Coroutine LiftControl::WaitForCartToLeave() {
    SetTrackSpeed(liftedTrack.get(), liftSpeed);
    Log::Info("Waiting for cart to leave", gameObject());
    {
        auto connection = liftedTrack->onCartLeave.Add([this](TrackCart* cart) {
            // Other carts leaving the piece don't end the wait. The handler is removed when the
            // connection goes out of scope.
            if (cart == passengerCart.get()) passengerCart = nullptr;
        });
        while (passengerCart) co_await NextFrame{};
    }
    SetTrackSpeed(liftedTrack.get(), 0.0f);
    Log::Info("Cart is gone", gameObject());
    stateAction = &LiftControl::TravelToBottom;
}

}  // namespace TarWhistle::Track
