// A phone browser's motion readings turned into the gravity the engine reads, for each way the screen
// can be turned.
#include <gtest/gtest.h>

#include "platform/input/DeviceTilt.h"
#include "platform/input/VirtualTilt.h"

namespace {

constexpr float g = 9.80665f;

TEST(DeviceTilt, MotionReadingsBecomeGravityInTheAxesOfTheScreenAsShown) {
    struct Case {
        const char* what;
        Vector3 reading;  // accelerationIncludingGravity, m/s², portrait device axes
        int angle;        // screen.orientation.angle
        Vector3 gravity;  // g, screen axes
    };
    const Case cases[] = {
        {"lying face up", {0, 0, g}, 0, {0, 0, -1}},
        {"upright in portrait", {0, g, 0}, 0, {0, -1, 0}},
        {"landscape, the device's right side up", {g, 0, 0}, 90, {0, -1, 0}},
        {"landscape, the device's left side up", {-g, 0, 0}, 270, {0, -1, 0}},
        {"a negative angle is the same turn", {-g, 0, 0}, -90, {0, -1, 0}},
        {"portrait upside down", {0, -g, 0}, 180, {0, -1, 0}},
        {"landscape, tipped towards the right edge", {0, g, 0}, 90, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 got = GravityFromDeviceMotion(c.reading.x, c.reading.y, c.reading.z, c.angle);
        EXPECT_NEAR(got.x, c.gravity.x, 1e-5f);
        EXPECT_NEAR(got.y, c.gravity.y, 1e-5f);
        EXPECT_NEAR(got.z, c.gravity.z, 1e-5f);
    }
}

// The browser tests roll the phone by sending the reading of a held, rolled phone; it must read back as
// the same tilt the keyboard gives.
TEST(DeviceTilt, AHeldRolledPhoneReadsAsTheKeyboardsTilt) {
    for (float roll : {-35.0f, 0.0f, 35.0f}) {
        const Vector3 want = VirtualTilt::Acceleration(roll);
        // Landscape at 90°: screen (x, y, z) is device (y, -x, z); the reading is gravity's reaction.
        const Vector3 reading(-g * want.y, g * want.x, -g * want.z);
        const Vector3 got = GravityFromDeviceMotion(reading.x, reading.y, reading.z, 90);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << roll;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << roll;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << roll;
    }
}

}  // namespace
