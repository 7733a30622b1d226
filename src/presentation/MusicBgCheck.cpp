/*
 * Sets the mute flag of its AudioSource, if it has one, from the sound setting on each enable.
 */
#include "presentation/MusicBgCheck.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "presentation/SoundSetting.h"

MusicBgCheck::MusicBgCheck() {
    SetCallbacks(0);
}

void MusicBgCheck::OnEnable() {
    if (auto* source = GetComponent<AudioSource>()) source->mute = !SoundSetting::IsOn();
}
