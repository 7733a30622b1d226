#pragma once
// A cart's rolling sound: looping clips mixed by speed and by how hard the cart is thrown about.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "track/CartSoundClipInfo.h"

class AudioSource;
class Rigidbody;

namespace TarWhistle::Track {

class TrackCart;

class TrackCartSound : public Behaviour {
public:
    float maxSpeed = 60.0f;  // world units per second; curves are read at speed / maxSpeed
    float rotationAmplification = 0.01f;      // loudness per degree turned in a step
    float accelerationAmplification = 0.01f;  // loudness per m/s² felt beyond gravity
    std::vector<std::shared_ptr<CartSoundClipInfo>> clips;
    Ref<AudioSource> primarySource;  // template for clip sources; never played itself
    Ref<TrackCart> cart;
    Ref<Rigidbody> cartRB;
    float baseVolume = 1.0f;
    float trackiness = 1.0f;  // 1 on the track, fading once off it
    Vector3 lastVelocity;
    Quaternion lastRotation = Quaternion::identity;
    std::vector<Ref<AudioSource>> sources;

    // Loudness factor from the felt acceleration and turn since the last call, in [0.1, 10].
    float IntensityModifier();
    // The first disabled source, or a new one copied from primarySource.
    AudioSource* TakeSource();
    // Pitch for a clip at a speed; `enabled` says whether the source should sound.
    float PitchFor(const CartSoundClipInfo& info, float speed, bool& enabled) const;
    // Speed and intensity used in the latest step, for inspection.
    float lastSpeed = 0.0f;
    float lastIntensity = 1.0f;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    bool initialised_ = false;
    void Init();
};

}  // namespace TarWhistle::Track
