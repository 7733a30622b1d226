#pragma once
// Emits, moves and ages small camera-facing sprites (rain, sparks, confetti...). Simulated in LateUpdate
// with game time, so it freezes at time scale 0 and runs the same with or without a GPU.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

class Texture;

// A value picked uniformly between min and max for each new particle.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// A colour picked between two colours (a random blend) for each new particle.
struct ColorRange {
    Color a = Color::white;
    Color b = Color::white;
    constexpr ColorRange() = default;
    constexpr ColorRange(const Color& c) : a(c), b(c) {}
    constexpr ColorRange(const Color& lo, const Color& hi) : a(lo), b(hi) {}
};

enum class ParticleShape { Cone, Sphere, Box };
enum class ParticleSpace { Local, World };
enum class ParticleBlend { Alpha, Additive };

struct ParticleBurst {
    float time = 0.0f;  // s into the cycle
    int count = 10;
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;  // units per second, same space
    Color color;       // start colour; colour over lifetime multiplies it
    float size = 1.0f;   // world units, full width
    float age = 0.0f;    // s
    float lifetime = 1.0f;
    float rotation = 0.0f;  // degrees, about the view axis
    float spin = 0.0f;      // degrees per second
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem() { SetCallbacks(kLateUpdate); }

    // Timing.
    float duration = 5.0f;  // s per cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;  // s before the first emission after Play

    // Emission.
    float emissionRate = 10.0f;  // particles per second of game time
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;

    // New particles.
    MinMax startLifetime = MinMax(5.0f);  // s
    MinMax startSpeed = MinMax(5.0f);     // units per second along the shape's emit direction
    MinMax startSize = MinMax(1.0f);      // world units
    MinMax startRotation = MinMax(0.0f);  // degrees
    MinMax startSpin = MinMax(0.0f);      // degrees per second
    ColorRange startColor;
    float gravityModifier = 0.0f;  // multiples of gravity (9.81 units/s² downwards)
    float drag = 0.0f;             // fraction of speed lost per second

    // Where they are born. Cone: from a disc of radius, opening by angle along local +Z. Sphere: inside a
    // ball of radius, flying outwards. Box: inside boxSize, flying along local +Z.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // degrees, cone half angle
    float shapeRadius = 1.0f;  // world units
    Vector3 boxSize = Vector3(1, 1, 1);
    // Local: particles move with the object. World: they stay where they were emitted.
    ParticleSpace simulationSpace = ParticleSpace::Local;

    // Over the lifetime: colour multiplier from start to end (alpha fade) and size multiplier.
    Color colorOverLifetimeStart = Color::white;
    Color colorOverLifetimeEnd = Color::white;
    float sizeOverLifetimeEnd = 1.0f;

    // Drawing.
    ParticleBlend blend = ParticleBlend::Alpha;
    std::shared_ptr<Texture> texture;  // none: a soft round sprite
    float velocityStretch = 0.0f;      // > 0: sprites stretch along their motion (s of travel shown)

    uint32_t randomSeed = 0;  // 0: derived from the object's id

    void Play();
    // Stops emitting; live particles fade out on their own. clear: also removes them.
    void Stop(bool clear = false);
    void Clear();
    void Pause() { paused_ = true; }
    // Emits count particles now (even when stopped).
    void Emit(int count);
    // Advances the system by dt seconds as if that much game time passed.
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && !finished_; }
    bool isPaused() const { return paused_; }
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return cycleTime_; }  // s into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle now, with the over-lifetime curves applied.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Particle position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void LateUpdate() override;

private:
    void SpawnOne();
    float Random01();
    float Range(const MinMax& r) { return r.min + (r.max - r.min) * Random01(); }

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool finished_ = false;   // a non-looping cycle ran to its end
    float cycleTime_ = 0.0f;  // s into the current cycle, after the start delay
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;  // fractional particles owed by the emission rate
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0;
};
