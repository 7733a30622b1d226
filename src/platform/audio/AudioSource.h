#pragma once
// A sound emitter on an object: one clip played, looped and paused, plus fire-and-forget one-shots.
// Fields are read by the audio module once per frame (after LateUpdate); Play/Stop/Pause act at once.
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

class AudioClip;
class AudioModule;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };
enum class AudioVelocityUpdateMode { Auto, Fixed, Dynamic };

class AudioSource final : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1 (clamped when used)
    float pitch = 1.0f;  // rate multiplier, clamped to [-3, 3]; 0 holds the sound silent; < 0 plays backwards
    bool mute = false;
    bool playOnAwake = true;     // plays the clip whenever the source becomes enabled and active
    int priority = 128;          // 0 most important .. 256 least; decides who loses when voices run out
    float panStereo = 0.0f;      // -1 left .. 1 right, for the 2D part of the sound
    float spatialBlend = 0.0f;   // 0 = 2D (no distance effects) .. 1 = fully 3D
    float minDistance = 1.0f;    // world units; full volume inside
    float maxDistance = 500.0f;  // world units; Linear rolloff is silent beyond, Logarithmic stops falling
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;  // Custom is heard as Logarithmic
    float dopplerLevel = 1.0f;                                     // 0 = no pitch shift from relative motion
    float spread = 0.0f;  // degrees 0..360; 360 spreads a 3D sound over both ears evenly
    bool bypassEffects = false, bypassListenerEffects = false, bypassReverbZones = false;  // no effects exist
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    AudioVelocityUpdateMode velocityUpdateMode =
        AudioVelocityUpdateMode::Auto;  // doppler velocity is per frame

    // Starts the clip from the beginning (or from SetTime's position when not playing). A disabled
    // source or one without a clip logs a warning and stays silent.
    void Play();
    void Stop();  // fades out quickly; ends one-shots too
    void Pause();
    void UnPause();
    // True while the clip plays (not paused) or any one-shot still sounds.
    bool isPlaying() const;
    // Playback position of the clip in seconds.
    float time() const;
    void SetTime(float seconds);
    // Plays a clip once over whatever this source is doing, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // Plays a clip at a world position from a temporary object that removes itself when the sound ends.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position,
                                float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Audio module plumbing.
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    VoiceId Internal_Voice() const { return voice_; }
    std::vector<OneShot>& Internal_OneShots() { return oneShots_; }
    bool Internal_Paused() const { return paused_; }
    void Internal_ClearVoice() { voice_ = {}; }
    bool destroyWhenDone = false;  // set on PlayClipAtPoint's object
    Vector3 Internal_lastPosition;
    bool Internal_hasLastPosition = false;
    float Internal_doppler = 1.0f;  // pitch factor from the last frame's motion

private:
    AudioModule* Module() const;
    VoiceId voice_;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    float startTime_ = 0.0f;  // s; position the next Play starts from
    bool registered_ = false;
};
