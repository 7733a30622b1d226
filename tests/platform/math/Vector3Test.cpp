#include <gtest/gtest.h>

#include "platform/math/Vector3.h"
#include "support/MathAsserts.h"

namespace {

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up, 0.0f);
}

struct ProjectCase {
    const char* name;
    Vector3 v, dir, expected;
    float tol;
};

TEST(Vector3, ProjectIsZeroOnlyForAnUnderflowingDirection) {
    const ProjectCase cases[] = {
        {"axis", {1, 2, 3}, {0, 0, 5}, {0, 0, 3}, 1e-6f},
        {"diagonal", {2, 0, 0}, {1, 1, 0}, {1, 1, 0}, 1e-6f},
        {"zero direction", {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, 0.0f},
        // Squared length 1e-40 is a denormal above the smallest float: still projects.
        {"tiny but representable", {3, 4, 5}, {1e-20f, 0, 0}, {3, 0, 0}, 1e-3f},
        // Squared length underflows to zero: treated as no direction.
        {"underflowing", {3, 4, 5}, {1e-23f, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const auto& c : cases) EXPECT_VEC3_NEAR(Vector3::Project(c.v, c.dir), c.expected, c.tol) << c.name;
}

TEST(Vector3, ProjectOnPlaneRemovesTheNormalPart) {
    EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), Vector3(1, 0, 3), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::zero), Vector3(1, 2, 3), 0.0f);
}

struct MoveCase {
    Vector3 current, target;
    float maxDelta;
    Vector3 expected;
};

TEST(Vector3, MoveTowardsNeverOvershoots) {
    const MoveCase cases[] = {
        // current     target        maxDelta  expected
        {{0, 0, 0}, {10, 0, 0}, 3.0f, {3, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, 3.0f, {1, 0, 0}},     // would overshoot: lands on target
        {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},     // exactly the distance
        {{1, 1, 1}, {1, 1, 1}, 2.0f, {1, 1, 1}},     // already there
        {{0, 0, 0}, {0, 0, 10}, -2.0f, {0, 0, -2}},  // negative step backs away
    };
    for (const auto& c : cases)
        EXPECT_VEC3_NEAR(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected, 1e-6f)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

TEST(Vector3, AngleIsGuardedForTinyVectors) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    // |a||b| = 1e-16 is below the guard; 1e-14 is not.
    EXPECT_EQ(Vector3::Angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0.0f);
    EXPECT_NEAR(Vector3::Angle({1e-7f, 0, 0}, {0, 1e-7f, 0}), 90.0f, 1e-3f);
}

TEST(Vector3, SignedAngleIsPositiveClockwiseAboutTheAxis) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, 1e-5f);
    // An axis perpendicular to the turn gives a zero dot: sign counts as positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::forward), 90.0f, 1e-5f);
}

TEST(Vector3, NormalizeBelowThresholdGivesZero) {
    EXPECT_VEC3_NEAR(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero, 0.0f);
    EXPECT_VEC3_NEAR(Vector3(2e-5f, 0, 0).normalized(), Vector3::right, 1e-6f);
    Vector3 v(0, 0, -4);
    v.Normalize();
    EXPECT_VEC3_NEAR(v, Vector3::back, 0.0f);
}

TEST(Vector3, EqualityIsWithinOneHundredThousandth) {
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(9e-6f, 0, 0));
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(1.1e-5f, 0, 0));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.001f));
}

TEST(Vector3, ReflectAndClampMagnitude) {
    EXPECT_VEC3_NEAR(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), Vector3(0, 0, 2), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), Vector3(0, 1, 0), 0.0f);
}

TEST(Vector3, LerpClampsAndUnclampedExtrapolates) {
    EXPECT_VEC3_NEAR(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), Vector3(2, 4, 6), 0.0f);
    EXPECT_VEC3_NEAR(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), Vector3(3, 6, 9), 1e-6f);
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    float h = std::sqrt(0.5f) * 3.0f;
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f), Vector3(h, 0, h),
                     1e-5f);
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::right, Vector3::forward, 7.0f), Vector3::forward, 1e-6f);
    // Opposite directions: the half-way point is some unit perpendicular.
    Vector3 mid = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::right), 0.0f, 1e-5f);
}

TEST(Vector3, RotateTowardsLimitsAngleAndLength) {
    Vector3 r = Vector3::RotateTowards(Vector3::forward, Vector3::right * 3.0f, 45.0f * Mathf::Deg2Rad, 1.0f);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward), 45.0f, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 2.0f, 1e-5f);
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward, Vector3::right, 10.0f, 10.0f), Vector3::right,
                     1e-5f);
}

TEST(Vector3, SmoothDampApproachesWithoutOvershoot) {
    Vector3 velocity, p;
    const Vector3 target(5, -3, 2);
    for (int i = 0; i < 600; ++i) {
        p = Vector3::SmoothDamp(p, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(Vector3::Dot(p - target, target), 1e-4f) << "went past the target at step " << i;
    }
    EXPECT_VEC3_NEAR(p, target, 1e-3f);
    Vector3 still = Vector3::SmoothDamp(target, target, velocity, 0.25f, Mathf::Infinity, 0.0f);
    EXPECT_VEC3_NEAR(still, target, 0.0f);
    EXPECT_FALSE(std::isnan(velocity.x));
}

TEST(Vector3, OrthoNormalizeMakesAnOrthonormalPair) {
    Vector3 n(0, 3, 0), t(1, 1, 0);
    Vector3::OrthoNormalize(n, t);
    EXPECT_VEC3_NEAR(n, Vector3::up, 1e-6f);
    EXPECT_VEC3_NEAR(t, Vector3::right, 1e-6f);
}

TEST(Vector3, IndexAndText) {
    Vector3 v(1, 2.5f, -3);
    EXPECT_EQ(v[2], -3.0f);
    v[0] = 7;
    EXPECT_EQ(v.x, 7.0f);
    EXPECT_THROW((void)v[3], std::out_of_range);
    EXPECT_EQ(Vector3(1, 2.5f, -3).ToString(), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(Vector3(-0.001f, 0, 0).ToString(), "(0.00, 0.00, 0.00)");
}

}  // namespace
