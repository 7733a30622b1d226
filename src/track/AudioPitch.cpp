/*
 * Sets the volume of the AudioSource on its own object each frame, finding the track and the
 * throttle by object name.
 */
#include "track/AudioPitch.h"

#include "level/SpeedControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "track/Track.h"

float AudioPitch::VolumeFor(float chosenSpeed, float cartMaxSpeed) {
    // Avoids dividing by zero. With a cap of 30, a chosen speed of 15 gives 15 / 60 = 0.25.
    if (cartMaxSpeed <= 0.0f) return 0.0f;
    return chosenSpeed / (2.0f * cartMaxSpeed);
}

void AudioPitch::Update() {
    auto* source = GetComponent<AudioSource>();
    GameObject* main = GameObject::Find("TrackMain");
    GameObject* control = GameObject::Find("Control");
    // While anything is missing, the source keeps its last volume.
    if (!source || !main || !control) return;
    auto* track = main->GetComponent<TarWhistle::Track::Track>();
    auto* sc = control->GetComponent<SpeedControl>();
    if (!track || !sc) return;
    source->volume = VolumeFor(track->brakes->targetSpeed, sc->cartMaxSpeed);
}
