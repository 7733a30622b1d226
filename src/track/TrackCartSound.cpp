/*
 * Turns a cart's motion into the volume and pitch of a set of looping clips. A physics step works
 * out one speed and one intensity for the cart, then applies both to the clips through their own
 * curves and pitch settings. A clip that becomes audible takes a source from a pool that grows on
 * demand, and lets go of it when its volume falls to zero. The velocity and rotation stored by the
 * last on-track step feed the next intensity, and that velocity also supplies the speed once the
 * cart is off the track.
 */
#include "track/TrackCartSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "track/TrackCart.h"

namespace TarWhistle::Track {

void TrackCartSound::Awake() { Init(); }

void TrackCartSound::Init() {
    if (initialised_) return;
    initialised_ = true;
    if (!primarySource) primarySource = GetComponent<AudioSource>();
    if (AudioSource* p = primarySource.get()) {
        p->loop = true;
        p->playOnAwake = false;
        p->velocityUpdateMode = AudioVelocityUpdateMode::Fixed;
        p->SetEnabled(false);
        // Read once, so a later change to the primary source's volume does not reach the clips.
        baseVolume = p->volume;
    }
    cart = GetComponent<TrackCart>();
    cartRB = GetComponent<Rigidbody>();
    if (cartRB) lastVelocity = cartRB->velocity();
    lastRotation = transform()->rotation();
}

// Measures change against the velocity and rotation stored by the previous call, then overwrites
// them. Call it once per physics step: a second call in the same step would find no change.
float TrackCartSound::IntensityModifier() {
    Vector3 v = cartRB ? cartRB->velocity() : Vector3::zero;
    float dt = Time::fixedDeltaTime;
    Vector3 g = Physics::gravity();
    // The negated acceleration plus gravity is the load felt on board. Upright at steady speed
    // that is gravity alone, so the excess below is 0 and the result is 1.
    Vector3 a = (lastVelocity - v) / dt + g;
    Vector3 local = transform()->InverseTransformVector(a);
    Quaternion rot = transform()->rotation();
    float turn = Quaternion::Angle(lastRotation, rot);
    lastVelocity = v;
    lastRotation = rot;
    float felt = std::sqrt(local.x * local.x + local.y * local.y);
    float result = (felt - g.magnitude()) * accelerationAmplification + turn * rotationAmplification;
    return std::clamp(result + 1.0f, 0.1f, 10.0f);
}

float TrackCartSound::PitchFor(const CartSoundClipInfo& info, float speed, bool& enabled) const {
    if (info.referenceSpeedPercent == 0.0f || info.speedScale == 0.0f) {
        enabled = true;
        return 1.0f;
    }
    // With speedScale 0.5, referenceSpeedPercent 0.5 and maxSpeed 60, speed 30 gives 0.5 + 0.5 = 1
    // and standstill gives 0.5. A speedScale above 1 can push the pitch to zero or below at low
    // speed.
    float pitch = (1.0f - info.speedScale) + info.speedScale * speed / (info.referenceSpeedPercent * maxSpeed);
    enabled = pitch > 0.0f;
    return pitch;
}

AudioSource* TrackCartSound::TakeSource() {
    for (auto& s : sources)
        if (s && !s->enabled()) return s.get();
    auto* src = gameObject()->AddComponent<AudioSource>();
    src->playOnAwake = false;
    if (AudioSource* p = primarySource.get()) {
        src->bypassEffects = p->bypassEffects;
        src->bypassListenerEffects = p->bypassListenerEffects;
        src->bypassReverbZones = p->bypassReverbZones;
        src->dopplerLevel = p->dopplerLevel;
        src->ignoreListenerPause = p->ignoreListenerPause;
        src->ignoreListenerVolume = p->ignoreListenerVolume;
        src->maxDistance = p->maxDistance;
        src->minDistance = p->minDistance;
        src->mute = p->mute;
        src->priority = p->priority;
        src->rolloffMode = p->rolloffMode;
        src->spread = p->spread;
        src->spatialBlend = p->spatialBlend;
    }
    src->loop = true;
    sources.push_back(src);
    return src;
}

void TrackCartSound::FixedUpdate() {
    Init();
    TrackCart* c = cart.get();
    if (!c) return;
    const auto& tangent = c->LastTangent();
    float speed = std::min(c->GetVelocityOnTrack(tangent ? &*tangent : nullptr).magnitude(), maxSpeed);
    float intensity;
    if (c->isActiveAndEnabled() && c->CurrentTrack()) {
        trackiness = 1.0f;
        intensity = IntensityModifier();
    } else {
        // Off the track the sound fades over a few steps at the last speed it had.
        speed = lastVelocity.magnitude();
        // Successive steps off the track give 0.8, 0.64, 0.512.
        trackiness *= 0.8f;
        intensity = trackiness;
    }
    lastSpeed = speed;
    lastIntensity = intensity;

    for (auto& info : clips) {
        if (!info) continue;
        info->EnsureCurve();
        float volume = intensity * info->volumeVsSpeed.Evaluate(speed / maxSpeed);
        if (volume > 0.0f) {
            AudioSource* src = info->currentSource.get();
            if (!src) {
                src = TakeSource();
                info->currentSource = src;
            }
            src->clip = info->clip;
            bool on = false;
            src->pitch = PitchFor(*info, speed, on);
            src->SetEnabled(on);
            src->volume = volume * baseVolume;
            // Started only when silent, so the loop is not restarted on every step.
            if (on && !src->isPlaying() && src->clip) src->Play();
        } else if (AudioSource* src = info->currentSource.get()) {
            src->SetEnabled(false);
            info->currentSource = nullptr;
        }
    }
}

}  // namespace TarWhistle::Track
