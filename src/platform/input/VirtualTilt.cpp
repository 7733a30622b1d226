/*
 * Computes gravity for a rolled and pitched device, and eases the roll towards a key-driven
 * target.
 */
#include "platform/input/VirtualTilt.h"

#include <cmath>

Vector3 VirtualTilt::Acceleration(float rollDegrees, float pitchDegrees) {
    float phi = rollDegrees * Mathf::Deg2Rad, theta = pitchDegrees * Mathf::Deg2Rad;
    return {std::sin(phi) * std::cos(theta), -std::sin(theta), -std::cos(phi) * std::cos(theta)};
}

void VirtualTilt::Update(int direction, float dt) {
    float target = kMaxRoll * static_cast<float>(direction > 0 ? 1 : direction < 0 ? -1 : 0);
    if (dt <= 0) return;
    // The exponential makes the lag independent of frame rate: two steps of dt/2 end where one of
    // dt does.
    roll_ += (target - roll_) * (1.0f - std::exp(-kResponse * dt));
}
