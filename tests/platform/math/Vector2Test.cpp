#include <gtest/gtest.h>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "support/MathAsserts.h"

namespace {

TEST(Vector2, ConversionsToAndFromVector3DropAndZeroZ) {
    Vector3 v3(Vector2(1.0f, 2.0f));
    EXPECT_EQ(v3.z, 0.0f);
    EXPECT_EQ(v3.x, 1.0f);
    Vector2 v2 = static_cast<Vector2>(Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_VEC2_NEAR(v2, Vector2(4.0f, 5.0f), 0.0f);
}

TEST(Vector2, SignedAngleIsCounterClockwisePositive) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
}

TEST(Vector2, NormalizeBelowThresholdGivesZero) {
    EXPECT_EQ(Vector2(1e-6f, 0.0f).normalized().sqrMagnitude(), 0.0f);
    EXPECT_VEC2_NEAR(Vector2(0.0f, 3.0f).normalized(), Vector2::up, 1e-6f);
}

TEST(Vector2, MoveTowardsStopsAtTarget) {
    EXPECT_VEC2_NEAR(Vector2::MoveTowards(Vector2::zero, Vector2(3.0f, 4.0f), 10.0f), Vector2(3.0f, 4.0f),
                     0.0f);
    EXPECT_VEC2_NEAR(Vector2::MoveTowards(Vector2::zero, Vector2(3.0f, 4.0f), 1.0f), Vector2(0.6f, 0.8f),
                     1e-6f);
}

TEST(Vector2, IndexOutOfRangeThrows) {
    Vector2 v(1.0f, 2.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_THROW((void)v[2], std::out_of_range);
}

}  // namespace
