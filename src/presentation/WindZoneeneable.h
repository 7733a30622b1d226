#pragma once
// Rides on the train: the wind effect blows from "Rolldown_start" to "Roll_end".
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class WindZoneeneable : public Behaviour {
public:
    WindZoneeneable();

    Ref<GameObject> WindZoneEffects;

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};
