#include <emscripten.h>

#include <atomic>
#include <cmath>

#include "platform/input/DeviceTilt.h"

namespace {
constexpr float kStandardGravity = 9.80665f;  // m/s²
// Written by the page's event handlers, read by the frame: both on the browser's main thread.
float g_raw[3] = {0, 0, 0};
int g_angle = 0;  // the screen's rotation from the device's natural portrait, degrees
bool g_have = false;
int g_buttons = 0;
}  // namespace

// accelerationIncludingGravity in m/s², device axes (+9.8 on z lying face up), and screen.orientation.angle.
extern "C" EMSCRIPTEN_KEEPALIVE void coaster_device_motion(float x, float y, float z, int angle) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    g_raw[0] = x;
    g_raw[1] = y;
    g_raw[2] = z;
    g_angle = ((angle % 360) + 360) % 360;
    g_have = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE void coaster_tilt_buttons(int left, int right) {
    g_buttons = (right ? 1 : 0) - (left ? 1 : 0);
}

bool ReadDeviceTilt(Vector3& gravity) {
    if (!g_have) return false;
    // The events give the reaction to gravity in portrait axes; the engine reads gravity itself, in the
    // axes of the screen as shown.
    const float dx = -g_raw[0] / kStandardGravity, dy = -g_raw[1] / kStandardGravity;
    const float dz = -g_raw[2] / kStandardGravity;
    switch (g_angle) {
        case 90:  // turned anticlockwise: the device's right side is up
            gravity = Vector3(-dy, dx, dz);
            break;
        case 270:
            gravity = Vector3(dy, -dx, dz);
            break;
        case 180:
            gravity = Vector3(-dx, -dy, dz);
            break;
        default:
            gravity = Vector3(dx, dy, dz);
            break;
    }
    return true;
}

int DeviceTiltButtons() { return g_buttons; }
