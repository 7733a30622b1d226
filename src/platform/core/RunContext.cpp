/*
 * Derives the random streams from one seed, and picks the current engine's streams and clock or a
 * fallback kept for the process.
 */
#include "platform/core/RunContext.h"

#include "platform/core/Engine.h"

namespace {
// SplitMix64: spreads one seed into well-separated stream seeds.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

void RandomStreams::Reseed(uint64_t seed) {
    seed_ = seed;
    Reset();
}

void RandomStreams::Reset() {
    for (size_t i = 0; i < streams_.size(); ++i) {
        // The index is mixed before the xor because plain seed ^ (i + 1) would collide: seed 1
        // with stream 0 and seed 2 with stream 1 both give 0.
        const uint64_t s = Mix(seed_ ^ Mix(i + 1));
        std::seed_seq seq{static_cast<uint32_t>(s), static_cast<uint32_t>(s >> 32)};
        streams_[i].seed(seq);
    }
}

float RandomStreams::Range(RandomPurpose p, float lo, float hi) {
    // An empty, reversed or NaN range gives lo and draws nothing, so the stream does not advance.
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(Stream(p));
}

int RandomStreams::RangeInclusive(RandomPurpose p, int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(Stream(p));
}

int64_t EngineClock::UnixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

namespace Run {
RandomStreams& Random() {
    if (Engine* e = Engine::Current()) return e->random();
    static RandomStreams fallback;
    return fallback;
}

EngineClock& Clock() {
    if (Engine* e = Engine::Current()) return e->clock();
    static EngineClock fallback;
    return fallback;
}
}  // namespace Run
