#pragma once
// On the lead cart: reacts to the trigger volumes along the track by name, and checks the tilt in an open
// tilt section each frame.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ConfigurableJoint;
class GameObject;
class MarlowindCharacters;

namespace TarWhistle::Track {
class TrackCart;
}

class CartTriggerCheck : public Behaviour {
public:
    CartTriggerCheck();

    // An over-speed check fires from the throttle's cap less this (world units per second).
    static constexpr float speedCheckMargin = 10.0f;
    // A left-tilt section wrecks an untilted train only from this commanded speed on (world units per second).
    static constexpr float leftTiltSpeed = 50.0f;

    std::vector<Ref<TarWhistle::Track::TrackCart>> allCarts;
    std::vector<Ref<MarlowindCharacters>> allCharacters;
    std::vector<Ref<ConfigurableJoint>> allJoints;
    std::vector<Ref<GameObject>> allStationCharacters;
    bool _isRight = false;
    bool _isLeft = false;

    void GetStationCharacter();
    // Runs the action of a volume by name (what entering it does).
    void HandleTrigger(GameObject& volume);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void SpeedCheck();
    void TiltCrash();
    void BrakeLeadCartTrack();
};
