/*
 * Sets the ride sound's volume each frame from the main track's target speed, measured against the
 * throttle's cap.
 */
#include "level/AudioPitch.h"

#include "level/SpeedControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "track/Track.h"

float AudioPitch::VolumeFor(float chosenSpeed, float cartMaxSpeed) {
    // A cap of zero or less gives silence and avoids the division.
    if (cartMaxSpeed <= 0.0f) return 0.0f;
    // A speed of 10 against a cap of 20 gives 10 / 40 = 0.25.
    return chosenSpeed / (2.0f * cartMaxSpeed);
}

void AudioPitch::Update() {
    // Looked up by name once and again only after the objects are gone.
    if (!source_) source_ = GetComponent<AudioSource>();
    if (!mainTrack_)
        if (GameObject* main = GameObject::Find("TrackMain")) mainTrack_ = main->GetComponent<TarWhistle::Track::Track>();
    if (!control_)
        if (GameObject* control = GameObject::Find("Control")) control_ = control->GetComponent<SpeedControl>();
    if (!source_ || !mainTrack_ || !control_) return;
    source_->volume = VolumeFor(mainTrack_->brakes->targetSpeed, control_->cartMaxSpeed);
}
