// The render scale a browser host draws at: chosen from frame times, settling instead of swinging, and
// the sizes of the scene's target it leads to.
#include "platform/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"

namespace {

constexpr float kTarget = 1.0f / 30.0f;

// Feeds `frames` frames of `seconds` each; returns the scale after the last.
float Feed(DynamicResolution& d, float seconds, int frames) {
    float s = d.scale();
    for (int i = 0; i < frames; ++i) s = d.AddFrame(seconds);
    return s;
}

// A GPU whose frame time is a fixed part plus a part proportional to the pixels drawn.
float FrameTime(float fixed, float pixelsAtFull, float scale) { return fixed + pixelsAtFull * scale * scale; }

struct SteadyCase {
    const char* name;
    float seconds;       // every frame's duration
    float expectScale;   // where the scale ends after many frames
};

class DynamicResolutionSteady : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(DynamicResolutionSteady, EndsWhereTheFrameTimeLeadsIt) {
    const SteadyCase& c = GetParam();
    DynamicResolution d;
    EXPECT_FLOAT_EQ(d.scale(), 1.0f) << "starts at the full picture";
    EXPECT_NEAR(Feed(d, c.seconds, 400), c.expectScale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DynamicResolutionSteady,
    ::testing::Values(
        //          name               s per frame     ends at
        SteadyCase{"Fast", 1.0f / 60.0f, 1.0f},        // room to spare: stays at the full picture
        SteadyCase{"OnBudget", kTarget, 1.0f},         // within the band: nothing to change
        SteadyCase{"FarTooSlow", 0.2f, 0.5f},          // held at the floor, not below it
        SteadyCase{"Hitches", 2.0f, 1.0f}),            // loading frames are not judged
    [](const ::testing::TestParamInfo<SteadyCase>& info) { return std::string(info.param.name); });

TEST(DynamicResolution, ASlowGpuIsBroughtUnderTheBudgetQuicklyAndStaysThere) {
    DynamicResolution d;
    // 60 ms at the full picture, of which 50 ms scale with the pixels.
    float scale = d.scale();
    int firstUnder = -1;
    std::vector<float> seen;
    for (int frame = 0; frame < 600; ++frame) {
        scale = d.AddFrame(FrameTime(0.010f, 0.050f, scale));
        if (firstUnder < 0 && FrameTime(0.010f, 0.050f, scale) <= kTarget * 1.1f) firstUnder = frame;
        if (frame >= 300) seen.push_back(scale);
    }
    ASSERT_GE(firstUnder, 0);
    EXPECT_LE(firstUnder, 40) << "within a few judgements, not a step at a time";
    EXPECT_LE(FrameTime(0.010f, 0.050f, scale), kTarget * 1.1f);
    EXPECT_GE(scale, 0.5f);
    // Settled: the scale changes at most now and then once it has found its place.
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
    EXPECT_LE(changes, 4) << "the scale keeps swinging";
}

TEST(DynamicResolution, RisesAgainOneStepAtATimeWhenTheLoadGoesAway) {
    DynamicResolution d;
    Feed(d, 0.2f, 100);
    ASSERT_FLOAT_EQ(d.scale(), 0.5f);
    float last = d.scale();
    int rises = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const float s = d.AddFrame(1.0f / 60.0f);
        if (s != last) {
            EXPECT_NEAR(s - last, d.settings().step, 1e-4f) << "one step up at a time";
            ++rises;
            last = s;
        }
    }
    EXPECT_FLOAT_EQ(d.scale(), 1.0f);
    EXPECT_EQ(rises, 10);
}

TEST(DynamicResolution, ARiseThatIsUndoneWaitsLongerEachTime) {
    // Right on the edge: one step up from 0.7 runs over the budget, 0.7 itself has room.
    DynamicResolution d;
    Feed(d, 0.2f, 60);  // to the floor
    auto frame = [](float scale) { return scale > 0.7f + 1e-3f ? kTarget * 1.3f : kTarget * 0.6f; };
    float scale = d.scale();
    int drops = 0;
    float last = scale;
    for (int i = 0; i < 2000; ++i) {
        scale = d.AddFrame(frame(scale));
        if (scale < last - 1e-4f) ++drops;
        last = scale;
    }
    // Each undone rise doubles the wait: over 200 judgements a handful of tries, not one every third
    // judgement.
    EXPECT_GE(drops, 3);
    EXPECT_LE(drops, 8);
    EXPECT_LE(scale, 0.75f + 1e-4f);
}

TEST(DynamicResolution, SettingsOutsideTheRendererRangeAreClamped) {
    DynamicResolution::Settings s;
    s.minScale = 0.01f;
    s.maxScale = 3.0f;
    s.frames = 100000;
    DynamicResolution d(s);
    EXPECT_FLOAT_EQ(d.scale(), 1.0f);
    EXPECT_FLOAT_EQ(d.settings().minScale, Renderer::kMinRenderScale);
    Feed(d, std::numeric_limits<float>::infinity(), 10);  // neither NaN nor infinity moves it
    Feed(d, std::numeric_limits<float>::quiet_NaN(), 10);
    EXPECT_FLOAT_EQ(d.scale(), 1.0f);
    EXPECT_GE(Feed(d, 0.4f, 5000), Renderer::kMinRenderScale);
}

struct ScaleCase {
    float requested;
    float drawnAt;  // ClampRenderScale
    int width;      // ScaledSize of 1280
};

TEST(RenderScale, RequestedScalesGiveTheseTargetSizes) {
    const ScaleCase cases[] = {
        // requested                                drawn at  of 1280 px
        {1.0f, 1.0f, 1280},
        {2.0f, 1.0f, 1280},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1280},
        {0.5f, 0.5f, 640},
        {0.75f, 0.75f, 960},
        {0.1f, Renderer::kMinRenderScale, 320},
        {-1.0f, Renderer::kMinRenderScale, 320},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_FLOAT_EQ(Renderer::ClampRenderScale(c.requested), c.drawnAt);
        EXPECT_EQ(Renderer::ScaledSize(1280, c.requested), c.width);
    }
    EXPECT_EQ(Renderer::ScaledSize(1, 0.25f), 1) << "never an empty target";
}

TEST(DrawList2D, TrianglesThatChangeNoPixelAreLeftOut) {
    DrawList2D list;
    list.AddQuad(Rect(0, 0, 1280, 720), Color(1, 1, 1, 0));  // a faded-out panel over the screen
    EXPECT_TRUE(list.batches().empty());
    EXPECT_TRUE(list.vertices().empty());

    list.AddQuad(Rect(0, 0, 10, 10), Color(1, 0, 0, 0.5f));
    // One corner visible: the triangle shades pixels between them, so it stays.
    DrawVertex2D fan[6] = {{{0, 0}, {0, 0}, Color(1, 1, 1, 0)}, {{5, 0}, {0, 0}, Color(1, 1, 1, 0)},
                           {{5, 5}, {0, 0}, Color(1, 1, 1, 0.2f)}, {{0, 0}, {0, 0}, Color(1, 1, 1, 0)},
                           {{5, 5}, {0, 0}, Color(1, 1, 1, 0)}, {{0, 5}, {0, 0}, Color(1, 1, 1, 0)}};
    list.AddTriangles(fan, 6);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].count, 9u);
    EXPECT_FLOAT_EQ(list.vertices()[8].color.a, 0.2f);
}

}  // namespace
