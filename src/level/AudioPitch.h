#pragma once
// The ride sound: its volume follows the speed the player chose on the main track. Outside the track
// namespace since it reads the level's throttle.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioSource;
class SpeedControl;

namespace TarWhistle::Track {
class Track;
}

class AudioPitch : public Behaviour {
public:
    // Volume for a chosen speed against the throttle's cap (half volume at the cap).
    static float VolumeFor(float chosenSpeed, float cartMaxSpeed);

protected:
    void Update() override;

private:
    Ref<AudioSource> source_;
    Ref<TarWhistle::Track::Track> mainTrack_;
    Ref<SpeedControl> control_;
};
