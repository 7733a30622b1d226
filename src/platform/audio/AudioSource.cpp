/*
 * Controls the main voice and the list of one-shot voices of one sound emitter. OnEnable registers
 * the source with the audio module, which then reads its fields each frame, and OnDisable silences
 * and unregisters it. Play and PlayOneShot turn a position into a sample frame and keep the voice
 * id the module returns, and the later calls use that id to stop, seek or query the sound.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

AudioSource::AudioSource() {
    // An empty mask opts out of FixedUpdate, Update and LateUpdate, since the module does the
    // per-frame work.
    SetCallbacks(0);
}

AudioSource::~AudioSource() {
    // Find is used on teardown paths because Get would add a module just to unregister from it.
    if (registered_)
        if (AudioModule* m = AudioModule::Find()) m->Internal_RemoveSource(this);
}

AudioModule* AudioSource::Module() const {
    return AudioModule::Get();
}

void AudioSource::OnEnable() {
    if (AudioModule* m = Module()) {
        m->Internal_AddSource(this);
        registered_ = true;
    }
    // This runs on every enable, so switching a source off and on restarts its clip.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioModule* m = AudioModule::Find()) m->Internal_RemoveSource(this);
    registered_ = false;
}

void AudioSource::OnDestroy() {
    if (AudioModule* m = AudioModule::Find()) m->Internal_RemoveSource(this);
    registered_ = false;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Play ignored: this audio source is disabled", gameObject());
        return;
    }
    AudioModule* m = Module();
    if (!m || !clip) return;
    // Only the main voice is replaced; one-shots already sounding carry on.
    if (voice_.valid()) m->Internal_Stop(voice_);
    voice_ = {};
    paused_ = false;
    // Seconds become a sample frame: 1.5 s at 44100 Hz starts at frame 66150.
    double start = static_cast<double>(startTime_) * clip->frequency();
    // Backwards playback with no chosen position starts from the end.
    if (pitch < 0.0f && startTime_ == 0.0f) start = clip->samples();
    // A chosen position serves one Play; the next starts from the default end again.
    startTime_ = 0.0f;
    voice_ = m->Internal_Start(*this, clip, 1.0f, loop, start);
}

void AudioSource::Stop() {
    AudioModule* m = AudioModule::Find();
    if (m) {
        if (voice_.valid()) m->Internal_Stop(voice_);
        for (auto& s : oneShots_) m->Internal_Stop(s.voice);
    }
    voice_ = {};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
    if (AudioModule* m = AudioModule::Find()) m->Internal_Refresh(*this);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioModule* m = AudioModule::Find()) m->Internal_Refresh(*this);
}

bool AudioSource::isPlaying() const {
    AudioModule* m = AudioModule::Find();
    if (!m) return false;
    if (voice_.valid() && !paused_ && m->Internal_IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return m->Internal_IsPlaying(s.voice); });
}

float AudioSource::time() const {
    AudioModule* m = AudioModule::Find();
    // With no voice, this reports the position waiting for the next Play.
    if (!voice_.valid() || !m || !clip) return startTime_;
    return static_cast<float>(m->Internal_Position(voice_) / clip->frequency());
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    // Without a clip the length is 0, so any requested position becomes 0.
    seconds = std::clamp(seconds, 0.0f, length);
    AudioModule* m = AudioModule::Find();
    if (voice_.valid() && m && clip)
        m->Internal_SetPosition(voice_, static_cast<double>(seconds) * clip->frequency());
    else
        startTime_ = seconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Play ignored: this audio source is disabled", gameObject());
        return;
    }
    AudioModule* m = Module();
    if (!m || !oneShot) return;
    const double start = pitch < 0.0f ? oneShot->samples() : 0.0;
    VoiceId v = m->Internal_Start(*this, std::move(oneShot), volumeScale, false, start);
    // A start that yields no valid voice leaves nothing to track.
    if (v.valid()) oneShots_.push_back(OneShot{v, volumeScale});
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("Clip at point");
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->spatialBlend = 1.0f;
    s->volume = volume;
    s->destroyWhenDone = true;
    // Inside an open build scope the source wakes later and plays on awake then.
    if (s->isActiveAndEnabled()) s->Play();
}
