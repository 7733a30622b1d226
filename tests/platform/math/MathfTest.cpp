/*
 * Pins down the exact behaviour of the scalar math helpers: rounding, interpolation, angle
 * wrapping, approximate comparison and damped motion. Most tests are tables or single calls with
 * hand-computed results. The damping tests instead step a simulation and check where it ends. The
 * edge cases matter most here, such as signed zero, halves, half turns and zero time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"

namespace {

TEST(Mathf, EpsilonIsTheSmallestPositiveFloat) {
    // This is the smallest denormal, not the much larger gap between 1 and the next float that C++
    // calls epsilon.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
}

struct RoundCase {
    float in;
    float expected;
};

TEST(Mathf, RoundSendsHalvesToEven) {
    // Two rows defeat the floor(x + 0.5) shortcut in float arithmetic: 0.49999997 + 0.5 rounds up
    // to 1, and 8388609 + 0.5 rounds to 8388610.
    const RoundCase cases[] = {
        // in     expected
        {0.5f, 0.0f},       {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},
        {-0.5f, -0.0f},     {-1.5f, -2.0f}, {-2.5f, -2.0f}, {0.49999997f, 0.0f},
        {2.5000002f, 3.0f}, {-2.7f, -3.0f}, {1.2f, 1.0f},   {8388609.0f, 8388609.0f},
    };
    for (const auto& c : cases) {
        float r = Mathf::Round(c.in);
        EXPECT_EQ(r, c.expected) << "Round(" << c.in << ")";
        // Needed because -0.0f == 0.0f, so the comparison above cannot tell the two zeros apart.
        EXPECT_EQ(std::signbit(r), std::signbit(c.expected)) << "sign of Round(" << c.in << ")";
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.expected)) << "RoundToInt(" << c.in << ")";
    }
}

TEST(Mathf, FloorAndCeilToInt) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.9f), 1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.1f), 2);
}

struct SmoothStepCase {
    float from, to, t, expected;
};

TEST(Mathf, SmoothStepIsClampedHermite) {
    // The weight is 3t² - 2t³. For t = 0.25 it is 0.1875 - 0.03125 = 0.15625, which gives 1.5625
    // going from 0 to 10 and 8.4375 going from 10 to 0.
    const SmoothStepCase cases[] = {
        // from  to     t      expected
        {0.0f, 10.0f, 0.0f, 0.0f},     {0.0f, 10.0f, 0.25f, 1.5625f}, {0.0f, 10.0f, 0.5f, 5.0f},
        {0.0f, 10.0f, 1.0f, 10.0f},    {0.0f, 10.0f, -1.0f, 0.0f},    {0.0f, 10.0f, 2.0f, 10.0f},
        {10.0f, 0.0f, 0.25f, 8.4375f}, {-2.0f, 2.0f, 0.75f, 1.375f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::SmoothStep(c.from, c.to, c.t), c.expected, 1e-5f)
            << "SmoothStep(" << c.from << ", " << c.to << ", " << c.t << ")";
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, -5.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);  // negative delta backs away
}

TEST(Mathf, LerpClampsAndUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // no divide by zero
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

struct MathfAngleCase {
    float a, b, expected;
};

TEST(Mathf, DeltaAngleTakesTheShortWay) {
    // Results lie above -180 and up to 180 inclusive, so a half turn either way reads +180, while
    // 0 to 181 becomes -179.
    const MathfAngleCase cases[] = {
        // current target expected
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f},
        {720.0f, 30.0f, 30.0f},  {-90.0f, 90.0f, 180.0f}, {0.0f, 181.0f, -179.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

TEST(Mathf, LerpAngleAndMoveTowardsAngleWrap) {
    // The result is not wrapped back below 360: 350 plus half of the 20 degree gap is 360. With t
    // clamped to 1 it is 370.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // A step larger than the gap returns the target as given, 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-5f);
    // Negative input wraps upwards: -0.5 + 3 = 2.5, where std::fmod would give -0.5.
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 3.0f), 2.5f, 1e-5f);
    // The pattern has a period of 6, rising to 3 and falling back. So 4 is one past the peak and
    // gives 2, and 7 is one into the next cycle.
    EXPECT_NEAR(Mathf::PingPong(4.0f, 3.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(7.0f, 3.0f), 1.0f, 1e-5f);
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    // 1e-30 is tiny, yet vastly larger than the denormal Epsilon, and so counts as different from
    // zero.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAndIgnoresZeroTime) {
    // SmoothDamp updates velocity in place, so the same variable must be carried from step to
    // step. The loop covers 10 seconds with a smoothing time of 0.3.
    float velocity = 0.0f, value = 0.0f;
    for (int i = 0; i < 600; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << "step " << i;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    float v = 2.0f;
    // With zero elapsed time, deriving a velocity by dividing by the time step would yield NaN,
    // which would then spoil later calls.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, v, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_FALSE(std::isnan(v));
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float velocity = 0.0f, value = 0.0f;
    for (int i = 0; i < 60; ++i)
        value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 1.0f / 60.0f);
    EXPECT_LE(value, 5.0f * 1.0f + 1e-3f);  // one second at no more than 5 units/s
    // The lower bound shows that the value really travels near the speed cap instead of merely
    // staying below it.
    EXPECT_GT(value, 4.0f);
}

}  // namespace
