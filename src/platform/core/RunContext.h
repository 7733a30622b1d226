#pragma once
// What one engine's run draws on besides the scene: seeded random streams, one per purpose, and the
// wall clock. Owning them per engine (instead of process-wide generators and the system clock) makes
// a level a function of its content, the seed and its inputs, whatever ran before it in the process.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

// One stream per purpose, so drawing one more praise text never shifts the passengers or a crash.
enum class RandomPurpose : uint8_t {
    CrashForces,  // the push a crashed train's cars get
    PraiseTexts,  // which encouragement text shows
    Passengers,   // station passengers' looks and pace
    Riders,       // the riders' idle and excited animations
    Weather,      // rain and snow
    Scenery,      // placement of the level's scenery
    Effects,      // particle systems and shakes without a seed of their own
    Count
};

class RandomStreams {
public:
    explicit RandomStreams(uint64_t seed = 1) { Reseed(seed); }

    // Seeds every stream anew from `seed`; each purpose gets its own sequence.
    void Reseed(uint64_t seed);
    // Puts every stream back to where the seed starts it (a level's start).
    void Reset();
    uint64_t seed() const { return seed_; }

    std::mt19937& Stream(RandomPurpose p) { return streams_[static_cast<size_t>(p)]; }
    // Uniform in [lo, hi).
    float Range(RandomPurpose p, float lo, float hi);
    // Uniform in [lo, hi], both ends included.
    int RangeInclusive(RandomPurpose p, int lo, int hi);

private:
    uint64_t seed_ = 1;
    std::array<std::mt19937, static_cast<size_t>(RandomPurpose::Count)> streams_;
};

// The wall clock the game reads (the daily bonus's day, service latencies). Tests replace `now` to move
// the calendar or time without waiting.
struct EngineClock {
    using WallClock = std::chrono::system_clock;
    std::function<WallClock::time_point()> now;  // empty: the system clock

    WallClock::time_point Now() const { return now ? now() : WallClock::now(); }
    // Seconds since the epoch.
    int64_t UnixSeconds() const;
};

// The run context of the current engine; a process-wide fallback while no engine exists.
namespace Run {
RandomStreams& Random();
EngineClock& Clock();
// Shorthands for the current engine's streams.
inline float Range(RandomPurpose p, float lo, float hi) { return Random().Range(p, lo, hi); }
inline int RangeInclusive(RandomPurpose p, int lo, int hi) { return Random().RangeInclusive(p, lo, hi); }
}  // namespace Run
