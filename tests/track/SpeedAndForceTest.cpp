/*
 * Pins the sign that SpeedAndForce::IsActive returns for a zone: 1 for a push forward, -1 for a
 * push backward, 0 for none. One parameterised test runs a table of directions, force limits and
 * speeds, with rows just either side of a small tolerance around zero speed. A second test fixes
 * what a default-built record holds.
 */
#include <gtest/gtest.h>

#include "track/SpeedAndForce.h"

using namespace TarWhistle::Track;

struct ZoneCase {
    ActDirection direction;
    float maxForce;
    float forwardSpeed;
    int expected;
};

class ZoneIsActive : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneIsActive, SignOfThePush) {
    const ZoneCase& c = GetParam();
    // The target speed is 3 in every row, and Forward at speed 4 still expects 1, so passing the
    // target does not by itself turn the sign to 0.
    SpeedAndForce zone(3.0f, c.maxForce, c.direction);
    EXPECT_EQ(zone.IsActive(c.forwardSpeed), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ZoneIsActive,
                         ::testing::Values(
                             //       direction              force  speed     push
                             ZoneCase{ActDirection::Forward, 10.0f, -0.0005f, 1},
                             ZoneCase{ActDirection::Forward, 10.0f, -0.002f, 0},
                             ZoneCase{ActDirection::Forward, 10.0f, 4.0f, 1},
                             ZoneCase{ActDirection::Backward, 10.0f, 0.0005f, -1},
                             ZoneCase{ActDirection::Backward, 10.0f, 0.002f, 0},
                             ZoneCase{ActDirection::Backward, 10.0f, -4.0f, -1},
                             ZoneCase{ActDirection::Both, 10.0f, -0.002f, -1},
                             ZoneCase{ActDirection::Both, 10.0f, -0.0005f, 1},
                             ZoneCase{ActDirection::Both, 10.0f, 0.0f, 1},
                             ZoneCase{ActDirection::Both, 0.0f, 5.0f, 0},
                             ZoneCase{ActDirection::Forward, 0.0f, 5.0f, 0},
                             ZoneCase{ActDirection::Backward, 0.0f, -5.0f, 0},
                             ZoneCase{static_cast<ActDirection>(9), 10.0f, 5.0f, 0}));
// clang-format on

TEST(SpeedAndForce, NewRecordIsOff) {
    SpeedAndForce zone;
    EXPECT_EQ(zone.targetSpeed, 0.0f);
    EXPECT_EQ(zone.direction, ActDirection::Both);
    // Direction Both pushes at every speed in the table when the force is 10, so the 0 here shows
    // that a default record carries no push.
    EXPECT_EQ(zone.IsActive(1.0f), 0);
}
