#pragma once
// One looping clip of a cart's rolling sound and how it follows the speed.
#include <memory>

#include "platform/core/Object.h"
#include "track/SoundCurve.h"

class AudioClip;
class AudioSource;

namespace TarWhistle::Track {

struct CartSoundClipInfo {
    std::shared_ptr<AudioClip> clip;
    float referenceSpeedPercent = 0.5f;  // speed share of maxSpeed at which the clip plays at its own pitch
    float speedScale = 1.0f;             // 0: pitch ignores speed, 1: pitch proportional to speed
    SoundCurve volumeVsSpeed;  // volume against speed share; made by default when missing (no keys)
    Ref<AudioSource> currentSource;

    CartSoundClipInfo() { EnsureCurve(); }
    explicit CartSoundClipInfo(std::shared_ptr<AudioClip> c, float referencePercent = 0.5f, float scale = 1.0f)
        : clip(std::move(c)), referenceSpeedPercent(referencePercent), speedScale(scale) {
        EnsureCurve();
    }

    static SoundCurve DefaultCurve(float referencePercent) {
        return SoundCurve::Smooth({{0.0f, 0.0f}, {referencePercent, 0.5f}, {1.0f, 0.0f}});
    }
    void EnsureCurve() {
        if (volumeVsSpeed.empty()) volumeVsSpeed = DefaultCurve(referenceSpeedPercent);
    }
};

}  // namespace TarWhistle::Track
