/*
 * Tests the custom math assertions themselves, using gtest's failure-catching macros to prove that
 * they also fail when they should.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/MathAsserts.h"

namespace {

TEST(MathAsserts, SameRotationAcceptsNegationAndRejectsRealDifferences) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_QUAT_SAME_ROTATION(q, Quaternion(-q.x, -q.y, -q.z, -q.w), 1e-4f);
    // One degree apart against a tolerance of half a degree must fail, and the message must
    // contain the given text.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_QUAT_SAME_ROTATION(Quaternion::AngleAxis(1, Vector3::up), Quaternion::identity, 0.5f),
        "degrees");
    EXPECT_NEAR(
        MathAsserts::RotationAngleBetween(Quaternion::AngleAxis(0.01f, Vector3::right), Quaternion::identity),
        0.01, 1e-4);
    EXPECT_NONFATAL_FAILURE(EXPECT_QUAT_SAME_ROTATION(Quaternion(0, 0, 0, 0), Quaternion::identity, 1.0f),
                            "zero");
}

TEST(MathAsserts, Vec3NearChecksEveryComponent) {
    EXPECT_VEC3_NEAR(Vector3(1, 2, 3), Vector3(1.05f, 1.95f, 3), 0.1f);
    // Only z is off, by 0.2 against a tolerance of 0.1.
    EXPECT_NONFATAL_FAILURE(EXPECT_VEC3_NEAR(Vector3(1, 2, 3), Vector3(1, 2, 3.2f), 0.1f), "not within");
}

}  // namespace
