#pragma once
// Data on the root of every level content: the player's first piece, the switch and the AI cart.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace TarWhistle::Track {
class Track;
class TrackSwitcher;
}  // namespace TarWhistle::Track

class LevelManager : public Behaviour {
public:
    Ref<TarWhistle::Track::Track> mainTrack;
    Ref<TarWhistle::Track::TrackSwitcher> switchTrack;  // none when the level has no switch
    Ref<GameObject> aiCart;                             // none when the level has no AI cart

    LevelManager() { SetCallbacks(0); }
};
