/*
 * Plays the station sound at the start, then watches the throttle: any value above zero stops that
 * sound and, the first time, starts the ride sounds. TempBool is the latch that keeps the second
 * step from repeating.
 */
#include "presentation/SoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/ui/Slider.h"
#include "presentation/SoundSetting.h"

SoundController::SoundController() {
    SetCallbacks(kUpdate);
}

void SoundController::Start() {
    if (AudioSource* s = StartingStationSound.get(); s && SoundSetting::IsOn()) s->Play();
    TempBool = true;
}

void SoundController::Update() {
    Slider* slider = VertSlider.get();
    if (!slider || slider->value() <= 0.0f) return;
    if (AudioSource* s = StartingStationSound.get()) s->Stop();
    // The latch is cleared even if the sound is switched off, so turning it on later in the ride
    // does not make Update try again.
    if (TempBool) {
        RCStartSound();
        TempBool = false;
    }
}

void SoundController::RCStartSound() {
    if (!SoundSetting::IsOn()) return;
    if (AudioSource* s = RcStartSound.get()) s->gameObject()->SetActive(true);
    if (GameObject* bg = BgSoundObj.get()) bg->SetActive(true);
}
