/*
 * Evaluates a curve through keys sorted by time. Both ways of building one sort the keys, because
 * Evaluate finds its segment by binary search. An empty curve evaluates to 0.
 */
#include "track/SoundCurve.h"

#include <algorithm>

namespace TarWhistle::Track {

SoundCurve::SoundCurve(std::vector<SoundCurveKey> keys) : keys_(std::move(keys)) {
    std::sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

SoundCurve SoundCurve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<SoundCurveKey> keys;
    keys.reserve(points.size());
    for (auto& [t, v] : points) keys.push_back({t, v, 0.0f, 0.0f});
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    // Inner keys get the slope between their neighbours, flattened at a peak or a trough so the curve
    // never overshoots a key; end keys stay flat.
    for (size_t i = 1; i + 1 < keys.size(); ++i) {
        const auto& p = keys[i - 1];
        const auto& n = keys[i + 1];
        float slope = 0.0f;
        bool monotone = (keys[i].value - p.value) * (n.value - keys[i].value) > 0.0f;
        // For points (0, 0), (1, 1) and (2, 4) the middle slope is 4 / 2 = 2. The time check
        // avoids dividing by zero when both neighbours share a time.
        if (monotone && n.time > p.time) slope = (n.value - p.value) / (n.time - p.time);
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    return SoundCurve(std::move(keys));
}

float SoundCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key after time. The early returns above leave a key on either side, so
    // stepping back one is valid.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const SoundCurveKey& k) { return t < k.time; });
    const SoundCurveKey& b = *it;
    const SoundCurveKey& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they are multiplied by span to fit the 0..1
    // parameter.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace TarWhistle::Track
