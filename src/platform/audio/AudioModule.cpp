/*
 * Connects audio sources and the listener to the mixer of the chosen output device. Sources ask
 * for voices through the Internal_ calls, which turn their settings and position into gains and
 * pitch and pass them on under the device lock. LateFrame repeats that work once per frame: it
 * moves the null device on, measures listener and source speeds for Doppler, drops finished voices
 * and updates the rest. The module holds plain pointers to sources and listeners, so they must be
 * removed before they are destroyed.
 */
#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
constexpr float kSpeedOfSound = 343.0f;  // world units (metres) per second
constexpr float kMaxPitch = 3.0f;

float Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    // The floor keeps the division below away from zero, and hi is never under lo, so the clamp
    // range stays valid. When both are equal the linear branch returns early instead of dividing
    // by zero. With limits 1 and 11, distance 6 gives 0.5 in linear mode and 1/6 in inverse mode.
    const float lo = std::max(minDistance, 1e-4f);
    const float hi = std::max(maxDistance, lo);
    if (mode == AudioRolloffMode::Linear) {
        if (distance <= lo) return 1.0f;
        if (distance >= hi) return 0.0f;
        return (hi - distance) / (hi - lo);
    }
    // Inverse distance: half the volume at twice the minimum distance; no further fall past the maximum.
    return lo / std::clamp(distance, lo, hi);
}
}  // namespace

// Never returns null: when headless, or when SDL can't open a device, the module gets the null
// device and playback still advances.
std::unique_ptr<AudioModule> AudioModule::Create(bool headless) {
    if (!headless) {
        std::string error;
        if (auto sdl = SdlAudioDevice::Open(&error)) {
            Log::Info("Audio: " + sdl->driverName() + " output at " + std::to_string(sdl->sampleRate()) +
                      " Hz");
            return std::make_unique<AudioModule>(std::move(sdl));
        }
        Log::Warning("Audio: no sound output (" + error + "); playing silently");
    }
    return std::make_unique<AudioModule>(std::make_unique<NullAudioDevice>());
}

AudioModule::AudioModule(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

AudioModule::~AudioModule() {
    // Sources still alive (the engine destroys objects before modules, so normally none) lose their voices.
    for (AudioSource* s : sources_) s->Internal_ClearVoice();
}

// For callers that can do without audio, such as teardown: unlike Get, it doesn't create a module.
AudioModule* AudioModule::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<AudioModule>() : nullptr;
}

AudioModule* AudioModule::Get() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (auto* m = e->GetModule<AudioModule>()) return m;
    // A module made on demand is headless, so it doesn't open a sound card.
    return e->AddModule(Create(true));
}

int AudioModule::VoicesInUse() {
    // Even reads take the lock, since the device thread changes voices while mixing.
    AudioDeviceLock lock(*device_);
    return device_->mixer().VoicesInUse();
}

void AudioModule::Internal_AddSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioModule::Internal_RemoveSource(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioModule::Internal_AddListener(AudioListener* l) {
    // Registering twice is harmless. The list keeps enabling order, and its front is the one
    // heard.
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) return;
    listeners_.push_back(l);
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Log::Warning("More than one audio listener is enabled; sound is heard from the first.", l);
    }
}

void AudioModule::Internal_RemoveListener(AudioListener* l) {
    std::erase(listeners_, l);
}

void AudioModule::ReadEars() {
    ears_.present = !listeners_.empty() && listeners_.front()->transform();
    if (!ears_.present) return;
    Transform* t = listeners_.front()->transform();
    ears_.position = t->position();
    ears_.rotation = t->rotation();
}

void AudioModule::UpdateEars() {
    // ReadEars is separate because Start and Refresh also call it within a frame. Speed and last
    // position change only here, so those calls don't disturb the measurement.
    ReadEars();
    const float dt = Time::deltaTime;
    ears_.velocity = Vector3::zero;
    // Speed needs a listener in two successive updates and time that moves; otherwise it stays
    // zero and the listener adds no shift.
    if (ears_.present && earsHavePosition_ && dt > 0.0f)
        ears_.velocity = (ears_.position - earsLastPosition_) / dt;
    earsHavePosition_ = ears_.present;
    earsLastPosition_ = ears_.position;
}

float AudioModule::DopplerFor(const AudioSource& s, const Vector3& position, const Vector3& velocity) const {
    const float level = std::max(0.0f, s.dopplerLevel) * Mathf::Clamp01(s.spatialBlend);
    if (!ears_.present || level <= 0.0f) return 1.0f;
    const Vector3 rel = position - ears_.position;
    const float d = rel.magnitude();
    if (d < 1e-4f) return 1.0f;
    const Vector3 dir = rel / d;  // listener towards source
    // Teleports would give absurd speeds; half the speed of sound is plenty for any ride.
    const float limit = 0.5f * kSpeedOfSound;
    // dir points at the source, so a source coming closer moves against it, hence the minus sign,
    // while an approaching listener moves along it.
    const float sourceApproach = std::clamp(-Vector3::Dot(velocity, dir) * level, -limit, limit);
    const float listenerApproach = std::clamp(Vector3::Dot(ears_.velocity, dir) * level, -limit, limit);
    // A source approaching a still listener at 34.3 gives 343 / 308.7, about 1.11 times the pitch.
    // The limits keep the divisor at 171.5 or more and the result at 3 or less.
    return (kSpeedOfSound + listenerApproach) / (kSpeedOfSound - sourceApproach);
}

VoiceParams AudioModule::ParamsFor(const AudioSource& s, float volumeScale, bool loop,
                                   const Vector3& position, float doppler) const {
    VoiceParams p;
    // The source's volume stops at 1, but volumeScale has no upper limit and can raise the gain
    // above it.
    float gain = s.mute ? 0.0f : Mathf::Clamp01(s.volume) * std::max(0.0f, volumeScale);
    if (!s.ignoreListenerVolume) gain *= Mathf::Clamp01(AudioListener::volume);
    const float blend = Mathf::Clamp01(s.spatialBlend);
    // Stereo pan fades out as the source becomes spatial; at blend 1 the direction alone decides.
    float pan = std::clamp(s.panStereo, -1.0f, 1.0f) * (1.0f - blend);
    if (blend > 0.0f && ears_.present) {
        const Vector3 rel = position - ears_.position;
        const float d = rel.magnitude();
        gain *= Mathf::LerpUnclamped(1.0f, Rolloff(s.rolloffMode, d, s.minDistance, s.maxDistance), blend);
        if (d > 1e-4f) {
            // In the listener's own space x runs from -1 at the left to 1 at the right, whichever
            // way the listener faces.
            const Vector3 local = Quaternion::Inverse(ears_.rotation) * (rel / d);
            // Spread weakens the direction: 0 degrees pans fully, 180 by half, 360 not at all.
            const float focus = 1.0f - std::clamp(s.spread, 0.0f, 360.0f) / 360.0f;
            pan += local.x * focus * blend;
        }
    }
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning lowers the far side and never raises the near one: pan 0.25 gives left 0.75 and
    // right 1.
    p.gainLeft = gain * std::min(1.0f, 1.0f - pan);
    p.gainRight = gain * std::min(1.0f, 1.0f + pan);
    // The limit applies before Doppler, so the final rate can exceed it.
    const float pitch = std::clamp(s.pitch, -kMaxPitch, kMaxPitch);
    p.pitch = pitch * doppler;
    p.loop = loop;
    // Pitch 0 is treated as a pause: the voice fades out and keeps its place instead of repeating
    // one sample.
    p.hold = s.Internal_Paused() || (AudioListener::pause && !s.ignoreListenerPause) || pitch == 0.0f;
    return p;
}

VoiceId AudioModule::Internal_Start(AudioSource& s, std::shared_ptr<AudioClip> clip, float volumeScale,
                                    bool loop, double startFrame) {
    if (!clip) return {};
    const Vector3 pos = s.transform() ? s.transform()->position() : Vector3::zero;
    ReadEars();  // the listener may have moved since the last frame
    const VoiceParams p = ParamsFor(s, volumeScale, loop, pos, s.Internal_doppler);
    AudioDeviceLock lock(*device_);
    return device_->mixer().Start(std::move(clip), p, startFrame, std::clamp(s.priority, 0, 256));
}

// Pushes changed settings to playing voices without waiting for LateFrame, using the Doppler
// factor from the last one. One-shots keep their own volume scale and never loop, whatever the
// source's loop flag says.
void AudioModule::Internal_Refresh(AudioSource& s) {
    const Vector3 pos = s.transform() ? s.transform()->position() : Vector3::zero;
    ReadEars();
    AudioDeviceLock lock(*device_);
    AudioMixer& mixer = device_->mixer();
    if (s.Internal_Voice().valid())
        mixer.Update(s.Internal_Voice(), ParamsFor(s, 1.0f, s.loop, pos, s.Internal_doppler));
    for (auto& shot : s.Internal_OneShots())
        mixer.Update(shot.voice, ParamsFor(s, shot.volumeScale, false, pos, s.Internal_doppler));
}

void AudioModule::Internal_Stop(VoiceId id) {
    AudioDeviceLock lock(*device_);
    device_->mixer().Stop(id);
}

bool AudioModule::Internal_IsPlaying(VoiceId id) {
    AudioDeviceLock lock(*device_);
    return device_->mixer().IsPlaying(id);
}

double AudioModule::Internal_Position(VoiceId id) {
    AudioDeviceLock lock(*device_);
    return device_->mixer().Position(id);
}

void AudioModule::Internal_SetPosition(VoiceId id, double frame) {
    AudioDeviceLock lock(*device_);
    device_->mixer().SetPosition(id, frame);
}

void AudioModule::LateFrame() {
    // Comes first so that sounds ending in this step are reclaimed below in the same frame.
    device_->FramePassed(Time::unscaledDeltaTime);
    UpdateEars();
    // Objects are collected and destroyed after the loop, so Destroy runs outside the device lock
    // and can't disturb the walk over sources_.
    std::vector<GameObject*> finished;
    {
        AudioDeviceLock lock(*device_);
        AudioMixer& mixer = device_->mixer();
        mixer.Reclaim();
        const float dt = Time::deltaTime;
        for (AudioSource* s : sources_) {
            // A paused voice still counts as playing, so pausing neither clears it nor triggers
            // destroyWhenDone.
            if (s->Internal_Voice().valid() && !mixer.IsPlaying(s->Internal_Voice()))
                s->Internal_ClearVoice();
            auto& shots = s->Internal_OneShots();
            std::erase_if(shots, [&](const AudioSource::OneShot& o) { return !mixer.IsPlaying(o.voice); });
            const bool sounding = s->Internal_Voice().valid() || !shots.empty();
            if (!sounding) {
                // Forgetting the position keeps a later sound from getting a false speed out of a
                // move made in silence.
                s->Internal_hasLastPosition = false;
                if (s->destroyWhenDone && s->gameObject()) finished.push_back(s->gameObject());
                continue;
            }
            const Vector3 pos = s->transform()->position();
            Vector3 velocity;
            if (s->Internal_hasLastPosition && dt > 0.0f) velocity = (pos - s->Internal_lastPosition) / dt;
            s->Internal_lastPosition = pos;
            s->Internal_hasLastPosition = true;
            s->Internal_doppler = DopplerFor(*s, pos, velocity);
            if (s->Internal_Voice().valid())
                mixer.Update(s->Internal_Voice(), ParamsFor(*s, 1.0f, s->loop, pos, s->Internal_doppler));
            for (auto& shot : shots)
                mixer.Update(shot.voice, ParamsFor(*s, shot.volumeScale, false, pos, s->Internal_doppler));
        }
    }
    for (GameObject* g : finished) Object::Destroy(g);
}
