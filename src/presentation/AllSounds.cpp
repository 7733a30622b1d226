/*
 * Plays a sound by its index in the list, ignoring calls while sound is off or the index is out of
 * range.
 */
#include "presentation/AllSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "presentation/SoundSetting.h"

AllSounds::AllSounds() {
    SetCallbacks(0);
}

AllSounds::~AllSounds() {
    // Another instance may have taken over _instance since, and must keep it.
    if (_instance == this) _instance = nullptr;
}

void AllSounds::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void AllSounds::Start() {
    _instance = this;
}

void AllSounds::PlayClip(int indx) {
    if (allSounds.empty() || !SoundSetting::IsOn()) return;
    if (indx < 0 || indx >= static_cast<int>(allSounds.size())) return;
    if (AudioSource* s = allSounds[indx].get()) s->Play();
}
