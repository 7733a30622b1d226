#pragma once
#include "platform/math/Math.h"

// A phone the player holds in landscape, pitched back from flat, and rolls with the keyboard when the
// device has no accelerometer. Roll follows the keys with a short lag so tilting feels like a hand.
class VirtualTilt {
public:
    static constexpr float kHoldPitch = 30.0f;  // degrees from lying flat, top edge raised
    static constexpr float kMaxRoll = 40.0f;    // degrees reached with a tilt key held
    static constexpr float kResponse = 8.0f;    // 1/s: the roll covers ~63% of the way in 1/8 s

    // Gravity in device screen axes (g) for a roll (degrees, positive = right edge down) and pitch.
    static Vector3 Acceleration(float rollDegrees, float pitchDegrees = kHoldPitch);

    // direction: -1 rolls left, +1 right, 0 back to level; dt in real seconds.
    void Update(int direction, float dt);
    float roll() const { return roll_; }
    Vector3 acceleration() const { return Acceleration(roll_); }

private:
    float roll_ = 0.0f;
};
