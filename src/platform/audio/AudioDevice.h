#pragma once
// Where mixed sound goes. Both devices own the same mixer; they differ in who pulls the output:
// the sound card's thread (SdlAudioDevice) or nobody but tests and the frame loop (NullAudioDevice).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioMixer.h"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    virtual bool isNull() const { return false; }
    // Held around every change to the mixer's voices from the game thread.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Called once per frame with the real time that passed; the null device plays on by it.
    virtual void FramePassed(float /*unscaledSeconds*/) {}

    AudioMixer& mixer() { return mixer_; }
    int sampleRate() const { return mixer_.deviceRate(); }

protected:
    AudioMixer mixer_;
};

// Scoped AudioDevice::Lock.
class AudioDeviceLock {
public:
    explicit AudioDeviceLock(AudioDevice& d) : d_(d) { d_.Lock(); }
    ~AudioDeviceLock() { d_.Unlock(); }
    AudioDeviceLock(const AudioDeviceLock&) = delete;
    AudioDeviceLock& operator=(const AudioDeviceLock&) = delete;

private:
    AudioDevice& d_;
};

// No sound card. Playback still moves on with real time (so one-shots end and positions advance), and a
// test can switch that off and pull output itself with Mix.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 48000);
    const char* name() const override { return "null"; }
    bool isNull() const override { return true; }
    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }
    void FramePassed(float unscaledSeconds) override;

    // Mixes the next frames × 2 interleaved stereo floats into out.
    void Mix(float* out, int frames);
    // When true (the default), each frame advances playback by the frame's real time.
    bool autoAdvance = true;

private:
    std::recursive_mutex mutex_;
    double pendingFrames_ = 0.0;  // fraction carried between frames
};

// The system's sound output through SDL: 48 kHz float stereo, mixed on SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
public:
    // Null (with the reason in *error) when there is no usable device.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error);
    ~SdlAudioDevice() override;
    const char* name() const override { return "sdl"; }
    void Lock() override;
    void Unlock() override;
    const std::string& driverName() const { return driver_; }

    struct Token {
        explicit Token() = default;
    };
    explicit SdlAudioDevice(Token) {}

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    uint32_t device_ = 0;
    bool subsystemUp_ = false;
    std::string driver_;
};
