/*
 * Supplies the tones, filters and sample buffer from which clips are built. A caller makes a
 * Buffer, mixes into it with Strike or Add, and calls Finish last, since that scales the samples
 * and moves them out. Filters carry state from one sample to the next, so samples must be fed in
 * playing order.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Synth {

namespace {
constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable() {
    // Built on first use; C++ makes that initialisation thread-safe, which matters because clips
    // render on several threads.
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kTableSize));
        return t;
    }();
    return table;
}
}  // namespace

float Sine(double phase) {
    const auto& t = SineTable();
    // floor also wraps negative phases: -0.25 becomes 0.75. The table's extra last entry serves i
    // + 1 at the end of the cycle.
    double p = phase - std::floor(phase);
    const double x = p * kTableSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

LowPass::LowPass(float cutoffHz) : a_(1.0f - std::exp(-kTwoPi * cutoffHz / kRate)) {}

float BandPass::Process(float x, float cutoffHz) {
    // Chamberlin form; the frequency coefficient is kept below its stability limit.
    if (cutoffHz != cutoff_) {
        cutoff_ = cutoffHz;
        // Cutoffs above 8000 Hz act as 8000, where the coefficient is 2 * sin(π/6) = 1.
        f_ = std::min(1.5f, 2.0f * std::sin(3.14159265f * std::min(cutoffHz, kRate / 6.0f) / kRate));
    }
    const float f = f_;
    low_ += f * band_;
    const float high = x - low_ - damp_ * band_;
    band_ += f * high;
    return band_;
}

Buffer::Buffer(float seconds, bool loop)
    : data_(static_cast<size_t>(std::max(1.0f, std::round(seconds * kRate)))), loop_(loop) {}

std::vector<float> Buffer::Finish(float peak) {
    float top = 0.0f;
    for (float v : data_) top = std::max(top, std::fabs(v));
    // Silence scales by 0 instead of dividing by zero.
    const float scale = top > 0.0f ? peak / top : 0.0f;
    for (float& v : data_) v *= scale;
    if (!loop_) {
        // The quarter limit keeps the two fades apart in very short clips. Loops skip this, as a
        // fade would break their join.
        const int fade = std::min(size() / 4, kRate / 400);  // 2.5 ms
        for (int i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / fade;
            data_[static_cast<size_t>(i)] *= g;
            data_[data_.size() - 1 - static_cast<size_t>(i)] *= g;
        }
    }
    return std::move(data_);
}

void Strike(Buffer& b, float startSeconds, float hz, float seconds, const std::vector<Partial>& partials,
            float gain, float attackSeconds) {
    const int64_t start = static_cast<int64_t>(std::llround(startSeconds * kRate));
    const int n = static_cast<int>(seconds * kRate);
    const int attack = std::max(1, static_cast<int>(attackSeconds * kRate));
    const int release = std::min(n / 4, kRate / 50);  // fades the tail so a note never ends on a step
    for (const Partial& p : partials) {
        const double w = kTwoPi * static_cast<double>(hz) * p.ratio / kRate;
        // Such a partial would fold back as a wrong, lower pitch.
        if (w >= M_PI) continue;  // above Nyquist
        // sin(w·i) by the two-term recurrence: one multiply per sample instead of a table look-up.
        const double c = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = -std::sin(w);
        // The envelope falls to 1/e after decay seconds.
        const float k = std::exp(-1.0f / (p.decay * kRate));
        float env = p.amplitude * gain;
        for (int i = 0; i < n; ++i) {
            float a = env;
            if (i < attack) a *= static_cast<float>(i) / attack;
            // With n under 4, release is 0 and this branch is never reached, so nothing divides by
            // zero.
            if (i >= n - release) a *= static_cast<float>(n - i) / release;
            b.Add(start + i, a * static_cast<float>(s1));
            const double s0 = c * s1 - s2;
            s2 = s1;
            s1 = s0;
            env *= k;
            if (env < 1e-5f && i > attack) break;  // inaudible from here on
        }
    }
}

}  // namespace Synth
