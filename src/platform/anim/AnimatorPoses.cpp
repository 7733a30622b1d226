/*
 * Procedural poses computed from sines and constants, looked up by name. Get hands out the
 * function and Length the matching cycle time, and both go into a controller state. A pose writes
 * only the bones it moves and keeps no state between calls, so the same time gives the same
 * result. The sine periods must divide the length given by Length, or a looping state jumps when
 * it wraps.
 */
#include "platform/anim/AnimatorPoses.h"

#include <cmath>

#include "platform/core/Log.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;

struct Person {
    int head = AnimatorBones::Id("Head");
    int body = AnimatorBones::Id("Body");
    int armL = AnimatorBones::Id("ArmL");
    int armR = AnimatorBones::Id("ArmR");
    int legL = AnimatorBones::Id("LegL");
    int legR = AnimatorBones::Id("LegR");
};
// Interns the six names on the first call only, so later samples do no string lookups.
const Person& Bones() {
    static const Person p;
    return p;
}

Quaternion E(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// Gentle breathing and a slow look around; 4 s cycle.
void Idle(float t, AnimatorPose& p) {
    const Person& b = Bones();
    const float breathe = std::sin(kTwoPi * t / 4.0f);
    p.Set(b.body, E(1.5f * breathe, 0, 0));
    // The 1 radian phase shift keeps the head turn out of step with the breathing without changing
    // the 4 s period.
    p.Set(b.head, E(0, 12.0f * std::sin(kTwoPi * t / 4.0f + 1.0f), 0));
    p.Set(b.armL, E(0, 0, -4.0f - 2.0f * breathe));
    p.Set(b.armR, E(0, 0, 4.0f + 2.0f * breathe));
}

// One stride a second: legs and opposite arms swing, the body bobs twice per stride.
void Walk(float t, AnimatorPose& p) {
    const Person& b = Bones();
    const float s = std::sin(kTwoPi * t);
    p.Set(b.legL, E(-30.0f * s, 0, 0));
    p.Set(b.legR, E(30.0f * s, 0, 0));
    p.Set(b.armL, E(25.0f * s, 0, -5.0f));
    p.Set(b.armR, E(-25.0f * s, 0, 5.0f));
    // The absolute value turns one sine wave into two bobs: the body peaks at 0.03 at t = 0.25 and
    // again at t = 0.75.
    p.Set(b.body, E(3.0f, 0, 0), Vector3(0, 0.03f * std::fabs(std::sin(kTwoPi * t)), 0));
    p.Set(b.head, E(-2.0f, 0, 0));
}

// Seated: thighs forward, hands on the bar.
void Sit(float t, AnimatorPose& p) {
    const Person& b = Bones();
    p.Set(b.legL, E(-90.0f, 0, -5.0f));
    p.Set(b.legR, E(-90.0f, 0, 5.0f));
    p.Set(b.armL, E(-45.0f, 0, -5.0f));
    p.Set(b.armR, E(-45.0f, 0, 5.0f));
    // The 3 s period matches the length reported for Sit.
    p.Set(b.head, E(0, 6.0f * std::sin(kTwoPi * t / 3.0f), 0));
}

// Seated, looking out to one side and back; 2 s.
void SitLook(float t, AnimatorPose& p) {
    // Takes the limbs from the seated pose at time 0; the head set below replaces the one written
    // here.
    Sit(0.0f, p);
    // Half a sine wave over 2 s: u is 0 at the start, 1 at t = 1 (head turned 40 degrees) and back
    // to 0 at t = 2. The clamp keeps the head forward after that.
    const float u = std::sin(3.14159265f * std::clamp(t / 2.0f, 0.0f, 1.0f));
    p.Set(Bones().head, E(-5.0f * u, 40.0f * u, 0));
}

// Both hands up, waving; 1 s cycle.
void Cheer(float t, AnimatorPose& p) {
    const Person& b = Bones();
    // Two waves a second, so the arms swing between 135 and 165 degrees twice per cycle.
    const float wave = std::sin(kTwoPi * 2.0f * t);
    p.Set(b.armL, E(0, 0, -150.0f - 15.0f * wave));
    p.Set(b.armR, E(0, 0, 150.0f + 15.0f * wave));
    p.Set(b.head, E(-10.0f, 0, 0));
    p.Set(b.body, E(-4.0f, 0, 0), Vector3(0, 0.02f * std::fabs(wave), 0));
}

// One arm up, waving side to side; 1 s cycle.
void Wave(float t, AnimatorPose& p) {
    const Person& b = Bones();
    p.Set(b.armR, E(0, 0, 160.0f + 20.0f * std::sin(kTwoPi * 2.0f * t)));
    p.Set(b.armL, E(-20.0f, 0, -10.0f));
    p.Set(b.head, E(-5.0f, -10.0f, 0));
}

// Starts fast and slows to a stop: 0.5 gives 0.75. Clamping keeps the result at 1 once the input
// passes 1, where the parabola would otherwise turn back down.
float EaseOut(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return 1.0f - (1.0f - u) * (1.0f - u);
}

// Thrown backwards, limbs flung out; settles by 0.8 s and holds.
void Die(float t, AnimatorPose& p) {
    const Person& b = Bones();
    // At t = 0.4 the input is 0.5 and u is 0.75, so the body has already tipped 67.5 of its 90
    // degrees.
    const float u = EaseOut(t / 0.8f);
    p.Set(b.body, E(-90.0f * u, 0, 10.0f * u), Vector3(0, -0.4f * u, 0));
    p.Set(b.head, E(-20.0f * u, 15.0f * u, 0));
    p.Set(b.armL, E(0, 0, -100.0f * u));
    p.Set(b.armR, E(0, 0, 100.0f * u));
    p.Set(b.legL, E(-40.0f * u, 0, -20.0f * u));
    p.Set(b.legR, E(-20.0f * u, 0, 25.0f * u));
}

// Tumbling out of the train: flailing limbs over a 1 s cycle.
void Fall(float t, AnimatorPose& p) {
    const Person& b = Bones();
    // Three whole flails fit in the 1 s cycle, so the loop closes without a jump. The cosine runs
    // a quarter turn ahead, which makes the arms circle instead of moving along a line.
    const float s = std::sin(kTwoPi * 3.0f * t), c = std::cos(kTwoPi * 3.0f * t);
    p.Set(b.armL, E(40.0f * s, 0, -120.0f - 30.0f * c));
    p.Set(b.armR, E(-40.0f * s, 0, 120.0f + 30.0f * c));
    p.Set(b.legL, E(-45.0f - 30.0f * s, 0, -15.0f));
    p.Set(b.legR, E(-45.0f + 30.0f * s, 0, 15.0f));
    p.Set(b.head, E(-15.0f, 20.0f * s, 0));
}

// Writes a single gate and a left and right pair in one pose; the left leaf turns the opposite way
// to the other two.
void Gate(AnimatorPose& p, float degrees) {
    static const int gate = AnimatorBones::Id("Gate"), left = AnimatorBones::Id("GateL"),
                     right = AnimatorBones::Id("GateR");
    p.Set(gate, E(0, degrees, 0));
    p.Set(left, E(0, -degrees, 0));
    p.Set(right, E(0, degrees, 0));
}
}  // namespace

PoseFunction AnimatorPoses::Spin(const std::string& bone, const Vector3& axis, float degreesPerSecond) {
    const int id = AnimatorBones::Id(bone);
    return [id, axis, degreesPerSecond](float t, AnimatorPose& p) {
        // The remainder keeps the angle within one turn: at 90 degrees a second, t = 5 gives 450,
        // which becomes 90.
        p.Set(id, Quaternion::AngleAxis(std::fmod(degreesPerSecond * t, 360.0f), axis));
    };
}

// Layers run in order on the same pose, so a later layer replaces an earlier one on a bone both
// set. Empty functions are skipped, since calling one would throw.
PoseFunction AnimatorPoses::Combine(std::vector<PoseFunction> layers) {
    return [layers = std::move(layers)](float t, AnimatorPose& p) {
        for (const PoseFunction& f : layers)
            if (f) f(t, p);
    };
}

PoseFunction AnimatorPoses::Get(const std::string& name) {
    if (name == "Idle") return Idle;
    if (name == "Walk") return Walk;
    if (name == "Sit") return Sit;
    if (name == "SitLook") return SitLook;
    if (name == "Cheer") return Cheer;
    if (name == "Wave") return Wave;
    if (name == "Die") return Die;
    if (name == "Fall") return Fall;
    // A quarter turn a second completes one turn in the 4 s that Length reports, so the wrap does
    // not show.
    if (name == "Spin") return Spin("Rotor", Vector3::up, 90.0f);
    if (name == "Open") return [](float, AnimatorPose& p) { Gate(p, 90.0f); };
    if (name == "Closed") return [](float, AnimatorPose& p) { Gate(p, 0.0f); };
    Log::Error("AnimatorPoses: no pose named '" + name + "'");
    // An unknown name yields a callable that sets no bones, not an empty function.
    return [](float, AnimatorPose&) {};
}

// Keep these in step with the periods used in the poses above; the 0.8 for Die is the time its
// easing takes to finish. Names not listed, unknown ones included, get 1 s without a log message.
float AnimatorPoses::Length(const std::string& name) {
    if (name == "Idle" || name == "Spin") return 4.0f;
    if (name == "SitLook") return 2.0f;
    if (name == "Sit") return 3.0f;
    if (name == "Die") return 0.8f;
    return 1.0f;
}
