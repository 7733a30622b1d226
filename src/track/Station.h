#pragma once
// Stops a listed cart on this object's track piece, holds it for waitTime seconds of physics time while
// others hear about it, then pushes it out. It works only by rewriting the piece's zones.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "track/HandlerList.h"
#include "track/SpeedAndForce.h"

namespace TarWhistle::Track {

class Track;
class TrackCart;

class Station : public Behaviour {
public:
    Station();

    float waitTime = 5.0f;  // s of physics time; negative: until Send
    std::vector<Ref<TrackCart>> cartsToStop;
    std::shared_ptr<SpeedAndForce> startingForce = std::make_shared<SpeedAndForce>(10.0f, 5.0f, ActDirection::Forward);
    std::shared_ptr<SpeedAndForce> stoppingForce = std::make_shared<SpeedAndForce>(0.0f, 10.0f, ActDirection::Both);
    float speedTolerance = 0.01f;  // world units per second
    HandlerList<TrackCart*> onCartArriving;
    HandlerList<TrackCart*> onCartArrived;
    HandlerList<TrackCart*> onCartLeaving;
    HandlerList<TrackCart*> onCartLeft;

    Ref<Track> track;
    Ref<TrackCart> currentCart;
    float waitStartTime = 0.0f;
    bool holdCart = false;

    // Releases the held cart at once.
    void Send();
    // True while the served cart is on the station's piece; otherwise forgets it and raises onCartLeft.
    bool VerifyCart();

protected:
    void OnEnable() override;

private:
    Coroutine Waiting();
    Coroutine Stopping();
    Coroutine Loading();
    Coroutine Starting();
    void Begin(Coroutine (Station::*state)());
};

}  // namespace TarWhistle::Track
