#pragma once
// Small sound-synthesis kit for the clips the game makes at start-up: a seeded noise source, a table
// sine, simple filters and a sample buffer that can wrap around, so anything written past the end of a
// loop lands at its start and the loop joins without a seam.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Synth {

constexpr int kRate = 48000;  // Hz; the mixer's own rate, so clips play without resampling
constexpr float kTwoPi = 6.28318530718f;

// Deterministic noise (xorshift); each clip seeds its own.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float White() { return static_cast<float>(NextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // [-1, 1)
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (0.5f * White() + 0.5f); }

private:
    uint32_t state_;
};

// sin(2π · phase) for a phase in cycles, from a table; error below 1e-6 of full scale.
float Sine(double phase);

float MidiToHz(float note);

// One-pole low-pass at a cutoff in Hz.
class LowPass {
public:
    explicit LowPass(float cutoffHz);
    float Process(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }

private:
    float a_;
    float z_ = 0.0f;
};

// State-variable filter (band-pass output), cutoff may change per sample.
class BandPass {
public:
    explicit BandPass(float q) : damp_(1.0f / q) {}
    float Process(float x, float cutoffHz);

private:
    float damp_;
    float cutoff_ = -1.0f, f_ = 0.0f;
    float low_ = 0.0f, band_ = 0.0f;
};

class Buffer {
public:
    Buffer(float seconds, bool loop);
    int size() const { return static_cast<int>(data_.size()); }
    bool loop() const { return loop_; }
    // Adds to the sample at an index; a loop wraps indices, a one-shot drops those outside.
    void Add(int64_t index, float v) {
        const int64_t n = static_cast<int64_t>(data_.size());
        if (loop_) {
            if (index >= n || index < 0) {  // rare: only tails that run past the end
                index %= n;
                if (index < 0) index += n;
            }
        } else if (index < 0 || index >= n) {
            return;
        }
        data_[static_cast<size_t>(index)] += v;
    }
    float& operator[](int i) { return data_[static_cast<size_t>(i)]; }
    // Scales to this peak; one-shots also get a short fade in and out so their edges never click.
    std::vector<float> Finish(float peak);

private:
    std::vector<float> data_;
    bool loop_;
};

// A struck tone: partials (ratio to the fundamental, amplitude, decay time in s) added at a start time.
struct Partial {
    float ratio, amplitude, decay;
};
void Strike(Buffer& b, float startSeconds, float hz, float seconds, const std::vector<Partial>& partials,
            float gain, float attackSeconds = 0.002f);

}  // namespace Synth
