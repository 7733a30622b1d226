#include "platform/audio/AudioDevice.h"

#include <algorithm>

NullAudioDevice::NullAudioDevice(int sampleRate) {
    mixer_.SetDeviceRate(sampleRate);
}

void NullAudioDevice::Mix(float* out, int frames) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    mixer_.Mix(out, frames);
}

void NullAudioDevice::FramePassed(float unscaledSeconds) {
    if (!autoAdvance || !(unscaledSeconds > 0.0f)) return;
    pendingFrames_ += static_cast<double>(unscaledSeconds) * mixer_.deviceRate();
    // A long stall (debugger, slow machine) would only end sounds; never advance more than a second.
    const int frames = static_cast<int>(std::min(pendingFrames_, static_cast<double>(mixer_.deviceRate())));
    pendingFrames_ = std::max(0.0, pendingFrames_ - frames);
    if (pendingFrames_ >= 1.0) pendingFrames_ = 0.0;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    mixer_.Advance(frames);
}
