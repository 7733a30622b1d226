// Windowed frame timing, driven with made-up clock readings (no waiting on the wall clock).
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace {
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;
const Clock::time_point t0{};
}  // namespace

struct PacerCase {
    const char* name;
    int gapMs;        // between the first and second frame starts
    float expectedS;  // delta time of the second frame
};

class FramePacerDelta : public ::testing::TestWithParam<PacerCase> {};

TEST_P(FramePacerDelta, SecondFrameGetsTheMeasuredGapClamped) {
    const PacerCase& c = GetParam();
    FramePacer pacer(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(t0), 1.0f / 60.0f) << "nothing to measure the first frame against";
    EXPECT_NEAR(pacer.BeginFrame(t0 + milliseconds(c.gapMs)), c.expectedS, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Gaps, FramePacerDelta,
                         ::testing::Values(                      //   name       gap ms  delta s
                             PacerCase{"sixty", 16, 0.016f},     //
                             PacerCase{"same", 0, 0.0f},         //
                             PacerCase{"atLimit", 250, 0.25f},   //
                             PacerCase{"stall", 3000, 0.25f},    // a dragged window must not fling the game
                             PacerCase{"backwards", -5, 0.0f}),  //
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePacer, MeasuresFromTheStartOfThePreviousFrame) {
    FramePacer pacer;
    pacer.BeginFrame(t0);
    pacer.BeginFrame(t0 + milliseconds(20));
    EXPECT_NEAR(pacer.BeginFrame(t0 + milliseconds(50)), 0.030f, 1e-5f);
}

TEST(FramePacer, CapSleepsOnlyToTheEndOfTheFramesSlot) {
    FramePacer pacer;
    pacer.BeginFrame(t0);
    // 50 fps: a 20 ms slot; 5 ms of work leaves the rest to sleep.
    auto wake = pacer.WakeTime(t0 + milliseconds(5), 50, 0);
    ASSERT_TRUE(wake.has_value());
    EXPECT_EQ(*wake, t0 + milliseconds(20));
    EXPECT_FALSE(pacer.WakeTime(t0 + milliseconds(25), 50, 0)) << "a late frame goes on at once";
    EXPECT_FALSE(pacer.WakeTime(t0 + milliseconds(5), -1, 0)) << "no target: run at the display's pace";
    EXPECT_FALSE(pacer.WakeTime(t0 + milliseconds(5), 0, 0));
    EXPECT_FALSE(pacer.WakeTime(t0 + milliseconds(5), 50, 1)) << "a synced swap already paces the loop";
}

TEST(FramePacer, NoCapBeforeTheFirstFrame) {
    FramePacer pacer;
    EXPECT_FALSE(pacer.WakeTime(t0, 30, 0));
}
