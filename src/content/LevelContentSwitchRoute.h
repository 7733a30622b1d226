#pragma once
// Makes a level's track switch steer: whenever the switcher's requested alternative is not the piece
// linked to the switching end, it links that alternative there (the request itself unlinks every
// alternative from the switch). A cart already on the switch piece keeps the link it rolled onto
// until it has left, so a train is never split between two routes mid-piece.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace TarWhistle::Track {
class TrackSwitcher;
}  // namespace TarWhistle::Track

class LevelContentSwitchRoute : public Behaviour {
public:
    Ref<TarWhistle::Track::TrackSwitcher> switcher;

    LevelContentSwitchRoute() { SetCallbacks(kFixedUpdate | kUpdate); }

    // Links the requested alternative to the switching end now.
    void Apply();

protected:
    void FixedUpdate() override { Apply(); }
    void Update() override { Apply(); }
};
