#include "platform/audio/AudioDevice.h"

#include <SDL.h>

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    auto dev = std::make_unique<SdlAudioDevice>(Token{});
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio init failed: ") + SDL_GetError();
        return nullptr;
    }
    dev->subsystemUp_ = true;
    if (const char* d = SDL_GetCurrentAudioDriver()) dev->driver_ = d;

    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // Only the rate may differ; SDL converts anything else for us.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev->device_ == 0) {
        if (error) *error = std::string("SDL_OpenAudioDevice failed: ") + SDL_GetError();
        return nullptr;  // the destructor shuts the subsystem down again
    }
    dev->mixer_.SetDeviceRate(have.freq);
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Lock() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioDevice::Unlock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    // SDL holds the device lock while it calls us, so the game thread's changes never tear a voice.
    auto* dev = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    dev->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}
