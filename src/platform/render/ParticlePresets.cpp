/*
 * Fills in a particle system's fields to give it a particular look. A preset writes the fields its
 * look depends on and leaves the others as they were, so on a fresh system those keep the class
 * defaults, while a reused system keeps leftovers from its earlier look. Create makes the object,
 * adds the system and runs the preset, all inside one build scope. Confetti takes its texture from
 * SquareSprite, which hands out one shared sprite.
 */
#include "platform/render/ParticlePresets.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"

// At 900 a second and at most 1.4 s of life, about 1260 drops are alive at once, well under the
// cap of 3000. A drop at 24 units per second is stretched by 24 * 0.05 = 1.2 units.
void ParticlePresets::Rain(ParticleSystem& ps) {
    ps.shape = ParticleShape::Box;
    ps.boxSize = Vector3(60, 60, 0.5f);  // local +Z emits: the object is turned to face down
    ps.simulationSpace = ParticleSpace::World;
    ps.emissionRate = 900;
    ps.maxParticles = 3000;
    ps.startLifetime = MinMax(1.1f, 1.4f);
    ps.startSpeed = MinMax(22, 26);
    ps.startSize = MinMax(0.04f, 0.06f);
    ps.startColor = ColorRange(Color(0.75f, 0.82f, 0.95f, 0.45f), Color(0.85f, 0.9f, 1.0f, 0.6f));
    ps.velocityStretch = 0.05f;
    ps.gravityModifier = 0.3f;
    ps.duration = 1;
    ps.looping = true;
}

// The long lives set the cap: 160 a second for up to 11 s is 1760 flakes, under 2500. A cap below
// that would leave gaps in the fall.
void ParticlePresets::Snow(ParticleSystem& ps) {
    ps.shape = ParticleShape::Box;
    ps.boxSize = Vector3(50, 50, 0.5f);
    ps.simulationSpace = ParticleSpace::World;
    ps.emissionRate = 160;
    ps.maxParticles = 2500;
    ps.startLifetime = MinMax(8, 11);
    ps.startSpeed = MinMax(1.2f, 2.0f);
    ps.startSize = MinMax(0.12f, 0.25f);
    ps.startColor = ColorRange(Color(1, 1, 1, 0.85f));
    ps.gravityModifier = 0.02f;
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0.3f);
    ps.duration = 5;
}

// The negative gravity lifts the puffs slightly while drag slows them, and each grows to 2.2 times
// its size as it fades out.
void ParticlePresets::Dust(ParticleSystem& ps) {
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.4f;
    ps.simulationSpace = ParticleSpace::World;
    ps.emissionRate = 25;
    ps.maxParticles = 120;
    ps.startLifetime = MinMax(1.2f, 2.0f);
    ps.startSpeed = MinMax(0.4f, 1.2f);
    ps.startSize = MinMax(0.5f, 0.9f);
    ps.startRotation = MinMax(0, 360);
    ps.startSpin = MinMax(-40, 40);
    ps.startColor = ColorRange(Color(0.62f, 0.52f, 0.4f, 0.5f), Color(0.72f, 0.62f, 0.48f, 0.6f));
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps.sizeOverLifetimeEnd = 2.2f;
    ps.drag = 0.8f;
    ps.gravityModifier = -0.02f;
    ps.duration = 2;
}

void ParticlePresets::Confetti(ParticleSystem& ps) {
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 35;
    ps.shapeRadius = 0.3f;
    ps.simulationSpace = ParticleSpace::World;
    ps.emissionRate = 0;
    // With a rate of zero the burst is the sole source. The 4 s cycle equals the longest life, so
    // the last piece dies about when the system finishes.
    ps.bursts = {{0.0f, 160}};
    ps.maxParticles = 400;
    ps.looping = false;
    ps.duration = 4;
    ps.startLifetime = MinMax(2.5f, 4.0f);
    ps.startSpeed = MinMax(7, 12);
    ps.startSize = MinMax(0.12f, 0.2f);
    ps.startRotation = MinMax(0, 360);
    ps.startSpin = MinMax(-540, 540);
    ps.startColor = ColorRange(Color::FromHex(0xFF3B5C), Color::FromHex(0x3BD1FF));
    ps.gravityModifier = 0.35f;
    ps.drag = 1.2f;
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps.texture = SquareSprite();
}

void ParticlePresets::CrashSparks(ParticleSystem& ps) {
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.2f;
    ps.simulationSpace = ParticleSpace::World;
    ps.emissionRate = 0;
    // The two bursts total 180, so the cap of 300 drops none of them.
    ps.bursts = {{0.0f, 120}, {0.15f, 60}};
    ps.maxParticles = 300;
    ps.looping = false;
    ps.duration = 1.5f;
    ps.startLifetime = MinMax(0.4f, 1.0f);
    ps.startSpeed = MinMax(6, 14);
    ps.startSize = MinMax(0.06f, 0.12f);
    ps.startColor = ColorRange(Color(1.0f, 0.85f, 0.4f, 1), Color(1.0f, 0.55f, 0.15f, 1));
    ps.colorOverLifetimeEnd = Color(1, 0.3f, 0.1f, 0);
    ps.gravityModifier = 1.0f;
    ps.velocityStretch = 0.04f;
    ps.blend = ParticleBlend::Additive;
}

void ParticlePresets::Celebration(ParticleSystem& ps) {
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.5f;
    ps.simulationSpace = ParticleSpace::World;
    ps.emissionRate = 0;
    // Spaced 0.8 s apart in a 2.4 s cycle, so the gap across the loop, from 1.6 to 2.4, matches
    // the others and the rhythm does not stumble.
    ps.bursts = {{0.0f, 90}, {0.8f, 90}, {1.6f, 90}};
    ps.maxParticles = 600;
    ps.looping = true;
    ps.duration = 2.4f;
    ps.startLifetime = MinMax(1.2f, 1.8f);
    ps.startSpeed = MinMax(5, 8);
    ps.startSize = MinMax(0.25f, 0.4f);
    ps.startColor = ColorRange(Color::FromHex(0xFFD23B), Color::FromHex(0xFF4FD8));
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps.sizeOverLifetimeEnd = 0.4f;
    ps.gravityModifier = 0.25f;
    ps.drag = 1.5f;
    ps.blend = ParticleBlend::Additive;
}

void ParticlePresets::Marker(ParticleSystem& ps) {
    ps.shape = ParticleShape::Box;
    ps.boxSize = Vector3(3, 0.2f, 3);
    ps.simulationSpace = ParticleSpace::Local;
    ps.emissionRate = 14;
    ps.maxParticles = 80;
    ps.startLifetime = MinMax(1.6f, 2.4f);
    // Born at rest: all the motion comes from the upward pull, 0.15 * 9.81 or about 1.5 units per
    // second squared.
    ps.startSpeed = MinMax(0.0f);
    ps.startSize = MinMax(0.5f, 0.9f);
    ps.startColor = ColorRange(Color(0.45f, 1.0f, 0.55f, 0.7f), Color(0.9f, 1.0f, 0.5f, 0.7f));
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps.gravityModifier = -0.15f;  // drifts up
    ps.sizeOverLifetimeEnd = 0.3f;
    ps.blend = ParticleBlend::Additive;
    ps.duration = 2;
}

std::shared_ptr<Texture> ParticlePresets::SquareSprite() {
    // Built on the first call and kept until the program ends. All callers share it, so changing
    // its filter or pixels changes every system using it.
    static std::shared_ptr<Texture> sprite = [] {
        auto t = std::make_shared<Texture>(8, 8, Color::white);
        t->name = "ParticleSquare";
        t->filter = TextureFilter::Point;
        t->wrap = TextureWrap::Clamp;
        t->mipmaps = false;
        return t;
    }();
    return sprite;
}

ParticleSystem* ParticlePresets::Create(const std::string& name, void (*preset)(ParticleSystem&), Transform* parent) {
    // Open until the function returns, so the preset is in place before the new system wakes. A
    // null preset leaves the defaults.
    BuildScope scope;
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    if (preset) preset(*ps);
    return ps;
}
