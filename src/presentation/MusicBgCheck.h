#pragma once
// Mutes its object's music when sound is off, each time the object is enabled.
#include "platform/core/Behaviour.h"

class MusicBgCheck : public Behaviour {
public:
    MusicBgCheck();

protected:
    void OnEnable() override;
};
