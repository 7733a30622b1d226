#pragma once
// Ready-made looks for the game's effects. Each sets up an existing system (call inside a build scope, or
// before Play, so playOnAwake sees the preset).
#include <memory>
#include <string>

class ParticleSystem;
class Texture;
class Transform;
struct Color;

struct ParticlePresets {
    // Streaks falling over a wide box above the object (put it above the camera's area).
    static void Rain(ParticleSystem& ps);
    // Slow flakes drifting down over a wide box.
    static void Snow(ParticleSystem& ps);
    // Brown puffs kicked up low to the ground (wheels, landings).
    static void Dust(ParticleSystem& ps);
    // A one-shot burst of spinning coloured paper.
    static void Confetti(ParticleSystem& ps);
    // A one-shot spray of hot sparks that fall and fade (crashes).
    static void CrashSparks(ParticleSystem& ps);
    // Repeating firework-like bursts of colour (level won).
    static void Celebration(ParticleSystem& ps);
    // A soft rising glow marking an unbuilt plot.
    static void Marker(ParticleSystem& ps);

    // A small square sprite, for confetti.
    static std::shared_ptr<Texture> SquareSprite();

    // Creates an object named `name` holding a system set up by `preset`.
    static ParticleSystem* Create(const std::string& name, void (*preset)(ParticleSystem&), Transform* parent = nullptr);
};
