#include <emscripten.h>

#include <cmath>

#include "platform/input/DeviceTilt.h"

namespace {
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
    g_angle = angle;
    g_have = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE void coaster_tilt_buttons(int left, int right) {
    g_buttons = (right ? 1 : 0) - (left ? 1 : 0);
}

bool ReadDeviceTilt(Vector3& gravity) {
    if (!g_have) return false;
    gravity = GravityFromDeviceMotion(g_raw[0], g_raw[1], g_raw[2], g_angle);
    return true;
}

int DeviceTiltButtons() { return g_buttons; }
