#pragma once
// The ride sound: its volume follows the speed the player chose on the main track, against the cap the
// level's throttle hands in. Outside the track namespace since it serves the level's sound.
#include <functional>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioSource;

namespace TarWhistle::Track {
class Track;
}

class AudioPitch : public Behaviour {
public:
    // The throttle's cap, world units per second; none while the level has no throttle.
    std::function<std::optional<float>()> speedCap;

    // Volume for a chosen speed against the throttle's cap (half volume at the cap).
    static float VolumeFor(float chosenSpeed, float cartMaxSpeed);

protected:
    void Update() override;

private:
    Ref<AudioSource> source_;
    Ref<TarWhistle::Track::Track> mainTrack_;
};
