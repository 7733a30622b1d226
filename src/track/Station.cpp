/*
 * Serves one cart at a time through four coroutine states: wait for a listed cart, brake it, hold
 * it, push it out, then wait again. currentCart and holdCart carry the situation from state to
 * state. Send clears holdCart and begins Starting itself, so a Stopping or Loading state that
 * finds it cleared ends without beginning a successor.
 */
#include "track/Station.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "track/Track.h"
#include "track/TrackCart.h"

namespace TarWhistle::Track {

Station::Station() { SetCallbacks(0); }

void Station::OnEnable() {
    if (!track) track = GetComponent<Track>();
    Begin(&Station::Waiting);
}

void Station::Begin(Coroutine (Station::*state)()) { StartCoroutine((this->*state)()); }

bool Station::VerifyCart() {
    TrackCart* cart = currentCart.get();
    if (cart && track && cart->CurrentTrack() == track.get()) return true;
    // Forgotten before the handlers run, so they already see the station without a cart.
    currentCart = nullptr;
    onCartLeft.Invoke(cart);
    return false;
}

void Station::Send() {
    holdCart = false;
    onCartLeaving.Invoke(currentCart.get());
    Begin(&Station::Starting);
}

Coroutine Station::Waiting() {
    Track* piece = track.get();
    if (!piece) co_return;
    piece->acceleration = std::make_shared<SpeedAndForce>();
    piece->brakes = stoppingForce;  // the station's own record, so later changes to it apply at once
    for (;;) {
        if (currentCart) co_return;
        for (auto& ref : cartsToStop) {
            TrackCart* cart = ref.get();
            if (cart && cart->CurrentTrack() == piece) {
                currentCart = cart;
                holdCart = true;
                onCartArriving.Invoke(cart);
                Begin(&Station::Stopping);
                co_return;
            }
        }
        co_await WaitForFixedUpdate{};
    }
}

Coroutine Station::Stopping() {
    // A cart without a body counts as standing still, so it goes on to Loading without a braking
    // wait.
    Rigidbody* body = currentCart ? currentCart->GetComponent<Rigidbody>() : nullptr;
    Ref<Rigidbody> bodyRef(body);
    auto speed = [&] { return bodyRef ? bodyRef->velocity().magnitude() : 0.0f; };
    while (VerifyCart() && speed() - speedTolerance > stoppingForce->targetSpeed && holdCart)
        co_await WaitForFixedUpdate{};
    if (!holdCart) co_return;
    Begin(currentCart ? &Station::Loading : &Station::Waiting);
}

Coroutine Station::Loading() {
    onCartArrived.Invoke(currentCart.get());
    // With a negative waitTime the elapsed time is minus infinity, which stays below the wait of
    // 0, so only Send or the cart's departure ends the loop.
    waitStartTime = waitTime < 0.0f ? std::numeric_limits<float>::infinity() : Time::fixedTime;
    const float wait = Mathf::Max(waitTime, 0.0f);
    while (VerifyCart() && Time::fixedTime - waitStartTime < wait && holdCart) co_await WaitForFixedUpdate{};
    // Send has already begun Starting; beginning another state here would leave two running at
    // once.
    if (!holdCart) co_return;
    if (currentCart)
        Send();
    else
        Begin(&Station::Waiting);
}

Coroutine Station::Starting() {
    if (Track* piece = track.get()) {
        piece->acceleration = startingForce;
        // A fresh record has no force and so switches the brakes off, while stoppingForce keeps
        // its values for the next cart.
        piece->brakes = std::make_shared<SpeedAndForce>();
    }
    while (VerifyCart()) co_await WaitForFixedUpdate{};
    Begin(&Station::Waiting);
}

}  // namespace TarWhistle::Track
