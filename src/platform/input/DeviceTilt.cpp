#include "platform/input/DeviceTilt.h"

namespace {
constexpr float kStandardGravity = 9.80665f;  // m/s²
}

Vector3 GravityFromDeviceMotion(float x, float y, float z, int screenAngleDegrees) {
    // The events give the reaction to gravity in portrait axes; the engine reads gravity itself, in the
    // axes of the screen as shown.
    const float dx = -x / kStandardGravity, dy = -y / kStandardGravity, dz = -z / kStandardGravity;
    switch (((screenAngleDegrees % 360) + 360) % 360) {
        case 90:  // turned anticlockwise: the device's right side is up
            return {-dy, dx, dz};
        case 270:
            return {dy, -dx, dz};
        case 180:
            return {-dx, -dy, dz};
        default:
            return {dx, dy, dz};
    }
}
