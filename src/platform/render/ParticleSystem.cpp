/*
 * Runs a particle system on the CPU: a clock decides when particles are born, a random generator
 * shapes each one, and each step ages, moves and removes them. Awake seeds the generator and may
 * call Play, which resets the clock; LateUpdate then passes the frame's time to Simulate. Simulate
 * moves the live particles first, then walks the emission cycle and spawns through Emit. ColorOf,
 * SizeOf and WorldPosition work out a particle's current look on demand and store nothing.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/RunContext.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace {
constexpr float kGravity = 9.81f;  // units per second squared, downwards
}  // namespace

void ParticleSystem::Awake() {
    // Unseeded systems draw their seed from the run, not from how many objects the process made before.
    rng_ = randomSeed != 0 ? randomSeed : static_cast<uint32_t>(Run::Random().Stream(RandomPurpose::Effects)());
    // Zero is a fixed point of xorshift: every later number would be zero too.
    if (rng_ == 0) rng_ = 1;
    if (playOnAwake) Play();
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, deterministic per system.
    if (rng_ == 0) rng_ = randomSeed != 0 ? randomSeed : 0x2545F491u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result is at least 0 and stays below
    // 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// Resumes a paused system where it stood, ignores one already running, and otherwise restarts the
// cycle. Particles still alive from an earlier run are kept.
void ParticleSystem::Play() {
    if (playing_ && paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && !finished_) return;
    // Simulate walks the bursts with a single index and stops at the first one not yet due, so
    // they must be in time order. Bursts added while playing are not sorted until the next
    // restart.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    playing_ = true;
    paused_ = false;
    finished_ = false;
    cycleTime_ = 0.0f;
    delayLeft_ = startDelay;
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // Particles over the cap are dropped, not owed for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    Particle p;
    Vector3 pos, dir;
    switch (shape) {
        case ParticleShape::Cone: {
            // Uniform on the disc, direction tilted outwards in proportion to the distance from the axis.
            float a = Random01() * 2.0f * Mathf::PI, r = Mathf::Sqrt(Random01());
            Vector3 radial(Mathf::Cos(a), Mathf::Sin(a), 0.0f);
            pos = radial * (r * shapeRadius);
            float tilt = Mathf::Tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad) * r;
            dir = (Vector3::forward + radial * tilt).normalized();
            break;
        }
        case ParticleShape::Sphere: {
            // Rejection sampling inside the unit ball.
            Vector3 v;
            int tries = 0;
            do {
                v = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
            } while (v.sqrMagnitude() > 1.0f && ++tries < 8);
            // Out of luck: pull the last pick inside rather than emit outside the ball.
            if (v.sqrMagnitude() > 1.0f) v = v.normalized() * Random01();
            pos = v * shapeRadius;
            dir = v.sqrMagnitude() > 1e-6f ? v.normalized() : Vector3::up;
            break;
        }
        case ParticleShape::Box:
            pos = Vector3((Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y,
                          (Random01() - 0.5f) * boxSize.z);
            dir = Vector3::forward;
            break;
    }
    p.velocity = dir * Range(startSpeed);
    p.position = pos;
    if (simulationSpace == ParticleSpace::World) {
        // Born in the emitter's frame, then left behind in the world.
        Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformVector(p.velocity);
    }
    // The floor keeps the age ratio in ColorOf and SizeOf away from a division by zero.
    p.lifetime = std::max(0.001f, Range(startLifetime));
    p.size = Range(startSize);
    p.rotation = Range(startRotation);
    p.spin = Range(startSpin);
    p.color = Color::Lerp(startColor.a, startColor.b, Random01());
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (paused_) return;
    // With nothing drawn the system keeps its clock (duration, bursts, stop) but holds no particles.
    const bool unseen = Renderer::NothingDrawn();
    if (unseen) particles_.clear();

    // Age and move the live ones first, so particles born this step start fresh.
    Vector3 gravity = Vector3(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles store local velocities, so the pull is turned into that frame and still
    // points down in the world when the object is tilted.
    if (simulationSpace == ParticleSpace::Local && gameObject())
        gravity = transform()->InverseTransformVector(gravity);
    // Clamped at zero, since a long step with strong drag would otherwise reverse the motion: drag
    // 1.5 over 1 s gives -0.5.
    const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!playing_ || finished_) return;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // The time left over after the delay goes into the cycle: 0.05 s of delay and a step of
        // 0.08 s leave 0.03 s of emission.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float cycle = std::max(0.001f, duration);
    while (dt > 0.0f && !finished_) {
        // A long step is cut at the cycle's end, so a looping system fires the bursts of each
        // cycle it passes through.
        float step = std::min(dt, cycle - cycleTime_);
        float end = cycleTime_ + step;
        // Bursts due inside this slice of the cycle.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
            if (!unseen) Emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        // Whole particles are emitted and the fraction carried over: 25 a second at 0.016 s adds
        // 0.4 a step, so the third step reaches 1.2, emits one and keeps 0.2.
        emitCarry_ += emissionRate * step;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (!unseen) Emit(n);
        cycleTime_ = end;
        dt -= step;
        if (cycleTime_ >= cycle - 1e-6f) {
            if (looping) {
                cycleTime_ = 0.0f;
                nextBurst_ = 0;
            } else {
                // Ends emission but not the particles, which later calls keep ageing until they
                // die.
                finished_ = true;
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime); }

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = p.lifetime > 0.0f ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    return p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = p.lifetime > 0.0f ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    return p.size * Mathf::Lerp(1.0f, sizeOverLifetimeEnd, t);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World || !gameObject()) return p.position;
    return transform()->TransformPoint(p.position);
}
