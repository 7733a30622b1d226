#pragma once
// A seat's arrival mark: the trigger its passenger walks into to sit down. Once that passenger is seated
// the mark has done its job, and it drops its trigger and body so a full train does not carry dozens of
// permanently overlapping volumes through every physics step.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class MarlowindCharacters;

class SeatMark : public Behaviour {
public:
    SeatMark();

    Ref<MarlowindCharacters> rider;

protected:
    void Update() override;
};
