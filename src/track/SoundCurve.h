#pragma once
// A smooth curve of keys (time, value, tangents) evaluated by cubic Hermite segments; clamps outside its
// keys. Used for volume against speed share.
#include <vector>

namespace TarWhistle::Track {

struct SoundCurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class SoundCurve {
public:
    SoundCurve() = default;
    explicit SoundCurve(std::vector<SoundCurveKey> keys);
    // Keys through the given points with tangents that keep the curve smooth and flat at local peaks.
    static SoundCurve Smooth(const std::vector<std::pair<float, float>>& points);

    float Evaluate(float time) const;
    const std::vector<SoundCurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<SoundCurveKey> keys_;  // ascending time
};

}  // namespace TarWhistle::Track
