#pragma once
// The audio engine module: owns the output device and, once per frame after LateUpdate, brings every
// playing source's voices up to date (volume, mute, pitch, 3D distance and direction to the listener,
// doppler, listener pause), ends finished one-shots and removes PlayClipAtPoint objects that are done.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

class AudioClip;
class AudioListener;
class AudioSource;

class AudioModule final : public EngineModule {
public:
    // Headless: the null device. Otherwise the SDL device, falling back to the null device (with a
    // warning) when none can be opened.
    static std::unique_ptr<AudioModule> Create(bool headless);
    explicit AudioModule(std::unique_ptr<AudioDevice> device);
    ~AudioModule() override;

    // The current engine's module; a null-device one is added on first use when the host added none.
    static AudioModule* Get();
    // The current engine's module if it has one.
    static AudioModule* Find();

    AudioDevice& device() { return *device_; }
    NullAudioDevice* nullDevice() {
        return device_->isNull() ? static_cast<NullAudioDevice*>(device_.get()) : nullptr;
    }
    int VoicesInUse();

    void LateFrame() override;

    // Source and listener plumbing.
    void Internal_AddSource(AudioSource* s);
    void Internal_RemoveSource(AudioSource* s);
    void Internal_AddListener(AudioListener* l);
    void Internal_RemoveListener(AudioListener* l);
    VoiceId Internal_Start(AudioSource& s, std::shared_ptr<AudioClip> clip, float volumeScale, bool loop,
                           double startFrame);
    void Internal_Refresh(AudioSource& s);  // pushes the source's current settings to its voices
    void Internal_Stop(VoiceId id);
    bool Internal_IsPlaying(VoiceId id);
    double Internal_Position(VoiceId id);
    void Internal_SetPosition(VoiceId id, double frame);

private:
    struct Ears {
        bool present = false;
        Vector3 position;
        Quaternion rotation = Quaternion::identity;
        Vector3 velocity;
    };
    VoiceParams ParamsFor(const AudioSource& s, float volumeScale, bool loop, const Vector3& position,
                          float doppler) const;
    float DopplerFor(const AudioSource& s, const Vector3& position, const Vector3& velocity) const;
    void ReadEars();    // listener pose now
    void UpdateEars();  // once a frame: pose and velocity

    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    Ears ears_;
    bool earsHavePosition_ = false;
    Vector3 earsLastPosition_;
    bool warnedListeners_ = false;
};
