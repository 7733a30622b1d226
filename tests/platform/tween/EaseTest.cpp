/*
 * Checks the easing curves that shape tweens, and the lookup of a curve by name. Some tests loop
 * over every EaseType by number and test what all curves share: exact ends, clamped times and
 * names that convert back. Others compare chosen points with formulas worked out here in double
 * precision, or sample whole curves to see which stay between 0 and 1 and which overshoot. A new
 * curve is covered by the loops at once, but has to be added to the lists by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/tween/Ease.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Lets the loops walk the enum by number, which works only while the values run from 0 to
// kEaseTypeCount - 1 without gaps.
EaseType At(int i) {
    return static_cast<EaseType>(i);
}

TEST(Ease, EveryCurveIsExactAtBothEnds) {
    for (int i = 0; i < kEaseTypeCount; ++i) {
        SCOPED_TRACE(std::string(EaseName(At(i))));
        EXPECT_EQ(Ease(At(i), 0.0f), 0.0f);
        // The ends are compared exactly, so that a tween can land on its target without a rounding
        // error. The punch curve ends at 0 because it describes a swing that dies away.
        EXPECT_EQ(Ease(At(i), 1.0f), At(i) == EaseType::punch ? 0.0f : 1.0f);
    }
}

TEST(Ease, OutOfRangeTimesAreClamped) {
    for (int i = 0; i < kEaseTypeCount; ++i) {
        SCOPED_TRACE(std::string(EaseName(At(i))));
        EXPECT_EQ(Ease(At(i), -0.5f), Ease(At(i), 0.0f));
        EXPECT_EQ(Ease(At(i), 3.0f), Ease(At(i), 1.0f));
        // NaN needs its own check, because every ordered comparison with it is false and a plain
        // clamp can let it through.
        EXPECT_EQ(Ease(At(i), std::nanf("")), 0.0f);
    }
}

struct MidCase {
    EaseType type;
    float t;
    double expected;
};

class EaseMidValue : public ::testing::TestWithParam<MidCase> {};

TEST_P(EaseMidValue, MatchesTheFormula) {
    const MidCase& c = GetParam();
    EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-5) << EaseName(c.type) << " at " << c.t;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Curves, EaseMidValue, ::testing::Values(
    //      type                       t      expected, written from the textbook formula
    MidCase{EaseType::linear,          0.3f,  0.3},
    MidCase{EaseType::easeInQuad,      0.5f,  0.25},
    MidCase{EaseType::easeOutQuad,     0.5f,  0.75},
    MidCase{EaseType::easeInOutQuad,   0.25f, 0.125},
    MidCase{EaseType::easeInOutQuad,   0.75f, 0.875},
    MidCase{EaseType::easeInCubic,     0.5f,  0.125},
    MidCase{EaseType::easeOutCubic,    0.5f,  0.875},
    MidCase{EaseType::easeInOutCubic,  0.75f, 1.0 - 4.0 * std::pow(0.25, 3)},
    MidCase{EaseType::easeInQuart,     0.5f,  0.0625},
    MidCase{EaseType::easeOutQuart,    0.5f,  0.9375},
    MidCase{EaseType::easeInOutQuart,  0.25f, 8.0 * std::pow(0.25, 4)},
    MidCase{EaseType::easeInQuint,     0.5f,  1.0 / 32.0},
    MidCase{EaseType::easeOutQuint,    0.5f,  1.0 - 1.0 / 32.0},
    MidCase{EaseType::easeInOutQuint,  0.75f, 1.0 - 16.0 * std::pow(0.25, 5)},
    MidCase{EaseType::easeInSine,      0.5f,  1.0 - std::cos(kPi / 4.0)},
    MidCase{EaseType::easeOutSine,     0.5f,  std::sin(kPi / 4.0)},
    MidCase{EaseType::easeInOutSine,   0.25f, 0.5 * (1.0 - std::cos(kPi / 4.0))},
    MidCase{EaseType::easeInExpo,      0.5f,  std::pow(2.0, -5.0)},
    MidCase{EaseType::easeOutExpo,     0.5f,  1.0 - std::pow(2.0, -5.0)},
    MidCase{EaseType::easeInOutExpo,   0.25f, 0.5 * std::pow(2.0, -5.0)},
    MidCase{EaseType::easeInCirc,      0.5f,  1.0 - std::sqrt(0.75)},
    MidCase{EaseType::easeOutCirc,     0.5f,  std::sqrt(0.75)},
    MidCase{EaseType::easeInOutCirc,   0.25f, 0.5 * (1.0 - std::sqrt(0.75))},
    MidCase{EaseType::easeOutBounce,   0.5f,  7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
    MidCase{EaseType::easeOutBounce,   0.2f,  7.5625 * 0.04},
    MidCase{EaseType::easeInBounce,    0.5f,  1.0 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)},
    MidCase{EaseType::easeInBack,      0.5f,  0.25 * (2.70158 * 0.5 - 1.70158)},
    MidCase{EaseType::easeOutBack,     0.5f,  0.25 * (2.70158 * -0.5 + 1.70158) + 1.0},
    MidCase{EaseType::easeOutElastic,  0.5f,  std::pow(2.0, -5.0) * std::sin((0.5 - 0.075) * 2.0 * kPi / 0.3) + 1.0},
    MidCase{EaseType::easeInElastic,   0.5f,  -std::pow(2.0, -5.0) * std::sin((-0.5 - 0.075) * 2.0 * kPi / 0.3)},
    MidCase{EaseType::punch,           0.25f, std::pow(2.0, -2.5) * std::sin(0.25 * 2.0 * kPi / 0.3)},
    MidCase{EaseType::spring,          0.5f,  (std::sin(0.5 * kPi * (0.2 + 2.5 * 0.125)) * std::pow(0.5, 2.2) + 0.5) * 1.6}));
// clang-format on

TEST(Ease, PlainCurvesNeverGoBackOrLeaveTheRange) {
    // The back, elastic, spring and punch curves are left out, as they leave the range from 0 to 1
    // or return to their start.
    const EaseType plain[] = {
        EaseType::linear,         EaseType::easeInQuad,     EaseType::easeOutQuad,    EaseType::easeInOutQuad,
        EaseType::easeInCubic,    EaseType::easeOutCubic,   EaseType::easeInOutCubic, EaseType::easeInQuart,
        EaseType::easeOutQuart,   EaseType::easeInOutQuart, EaseType::easeInQuint,    EaseType::easeOutQuint,
        EaseType::easeInOutQuint, EaseType::easeInSine,     EaseType::easeOutSine,    EaseType::easeInOutSine,
        EaseType::easeInExpo,     EaseType::easeOutExpo,    EaseType::easeInOutExpo,  EaseType::easeInCirc,
        EaseType::easeOutCirc,    EaseType::easeInOutCirc,  EaseType::easeInBounce,   EaseType::easeOutBounce,
        EaseType::easeInOutBounce};
    for (EaseType type : plain) {
        SCOPED_TRACE(std::string(EaseName(type)));
        float prev = 0.0f;
        // Bounces stay within the range but fall back between hits, so they are excused only from
        // the check that values never drop.
        const bool bounces = type == EaseType::easeInBounce || type == EaseType::easeOutBounce ||
                             type == EaseType::easeInOutBounce;
        for (int i = 1; i <= 1000; ++i) {
            const float v = Ease(type, i / 1000.0f);
            ASSERT_GE(v, -1e-6f);
            ASSERT_LE(v, 1.0f + 1e-6f);
            if (!bounces) {
                // The small slack absorbs float rounding between neighbouring samples, which can
                // be almost equal where a curve is flat.
                ASSERT_GE(v, prev - 1e-6f) << "at " << i / 1000.0f;
            }
            prev = v;
        }
    }
}

TEST(Ease, OvershootingCurvesOvershoot) {
    for (EaseType type : {EaseType::easeOutBack, EaseType::easeOutElastic, EaseType::spring}) {
        float peak = 0.0f;
        for (int i = 1; i < 1000; ++i) peak = std::max(peak, Ease(type, i / 1000.0f));
        // Asks for a clear margin above 1, so that rounding alone cannot pass for an overshoot.
        EXPECT_GT(peak, 1.01f) << EaseName(type);
    }
}

TEST(Ease, NamesRoundTrip) {
    // Fails if two curves share a name or if one has a name that the lookup does not know.
    for (int i = 0; i < kEaseTypeCount; ++i) EXPECT_EQ(EaseFromName(EaseName(At(i))), At(i));
}

TEST(Ease, NamesAsContentSpellsThem) {
    EXPECT_EQ(EaseFromName("easeOutExpo"), EaseType::easeOutExpo);
    EXPECT_EQ(EaseFromName("easeOutElastic"), EaseType::easeOutElastic);
    EXPECT_EQ(EaseFromName("easeOutQuad"), EaseType::easeOutQuad);
    EXPECT_EQ(EaseFromName("easeOutCubic"), EaseType::easeOutCubic);
    EXPECT_EQ(EaseFromName("linear"), EaseType::linear);
    // Case does not matter in the lookup.
    EXPECT_EQ(EaseFromName("EASEINOUTSINE"), EaseType::easeInOutSine);
}

TEST(Ease, UnknownNameIsLinearWithAWarning) {
    LogCapture log;
    // A misspelt name in content falls back to a usable curve, and the warning quotes the name so
    // that it can be found.
    EXPECT_EQ(EaseFromName("easeSideways"), EaseType::linear);
    EXPECT_EQ(log.Count(LogLevel::Warning, "easeSideways"), 1);
    EXPECT_EQ(EaseFromName(""), EaseType::linear);
}
}  // namespace
