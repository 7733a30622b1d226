/*
 * Keeps the listener registered with the audio module while enabled; disabling uses Find, so it
 * never creates a module.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioModule.h"

AudioListener::AudioListener() {
    SetCallbacks(0);
}

void AudioListener::OnEnable() {
    if (AudioModule* m = AudioModule::Get()) m->Internal_AddListener(this);
}

void AudioListener::OnDisable() {
    if (AudioModule* m = AudioModule::Find()) m->Internal_RemoveListener(this);
}
