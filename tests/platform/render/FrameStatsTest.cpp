// A second of frames told as one summary: mean and 95th percentile frame time, per-pass means.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/render/FrameStats.h"

namespace {

// The ratios are fixed so means can be checked by hand: a main draw brings 100 triangles and 2
// state changes, a shadow draw 50 and 1, a UI draw 2 and 1.
RenderStats Drew(int mainDraws, int shadowDraws, int uiDraws, bool keptRedrawn = false) {
    RenderStats s;
    s.mainPass = {mainDraws, mainDraws * 100, mainDraws * 2};
    s.shadowPass = {shadowDraws, shadowDraws * 50, shadowDraws};
    s.uiPass = {uiDraws, uiDraws * 2, uiDraws};
    s.staticShadowsDrawn = keptRedrawn;
    return s;
}

TEST(FrameStatsTest, FrameTimesGiveMeanAndNearestRankP95) {
    struct Case {
        const char* name;
        std::vector<double> ms;
        double mean, p95;
    };
    // Each case reaches 1000 ms only with its last frame, so the window closes once and holds the
    // whole list. Nearest rank over four frames is ceil(0.95 * 4) = 4, the slowest: 400.
    const Case cases[] = {
        {"steady", std::vector<double>(60, 1000.0 / 60.0), 1000.0 / 60.0, 1000.0 / 60.0},
        // 20 frames: the 19th slowest of 20 is the 95th percentile, the single spike is above it.
        {"one spike in twenty", {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 60, 100},
         53, 60},
        {"slow frames in any order", {300, 100, 400, 200}, 250, 400},
        {"one long frame", {1500}, 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStatsWindow w(1.0);
        int done = 0;
        for (double ms : c.ms) done += w.Add(ms / 1000.0, Drew(1, 1, 1));
        ASSERT_EQ(done, 1) << "the frames make exactly one second";
        EXPECT_EQ(w.last().frames, static_cast<int>(c.ms.size()));
        EXPECT_NEAR(w.last().meanMs, c.mean, 1e-6);
        EXPECT_NEAR(w.last().p95Ms, c.p95, 1e-6);
        // The frame count cancels out, leaving 1000 / mean: 53 ms gives about 18.9 fps.
        EXPECT_NEAR(w.last().fps(), c.ms.size() * 1000.0 / (c.mean * c.ms.size()), 1e-6);
    }
}

TEST(FrameStatsTest, PassFiguresAreMeansPerFrameAndEachSecondStartsAfresh) {
    FrameStatsWindow w(1.0);
    // An eighth of a second is exact in binary, so the eighth frame lands on 1.0 without rounding.
    // Main draws run from 10 to 17, 108 in all, a mean of 13.5.
    for (int i = 0; i < 7; ++i) ASSERT_FALSE(w.Add(0.125, Drew(10 + i, 4, 2, i == 0)));
    ASSERT_TRUE(w.Add(0.125, Drew(17, 4, 2)));
    const FrameStatsSummary& s = w.last();
    EXPECT_NEAR(s.main.draws, 13.5, 1e-9);
    EXPECT_NEAR(s.main.triangles, 1350, 1e-9);
    EXPECT_NEAR(s.main.stateChanges, 27, 1e-9);
    EXPECT_NEAR(s.shadow.draws, 4, 1e-9);
    EXPECT_NEAR(s.ui.triangles, 4, 1e-9);
    // Redraws are a plain count, not a mean: one flagged frame in eight gives 1.
    EXPECT_EQ(s.keptShadowRedraws, 1);
    // The next second counts only its own frames.
    ASSERT_TRUE(w.Add(1.0, Drew(3, 0, 1)));
    EXPECT_EQ(w.last().frames, 1);
    EXPECT_NEAR(w.last().main.draws, 3, 1e-9);
    EXPECT_EQ(w.last().keptShadowRedraws, 0);
}

TEST(FrameStatsTest, ALineNamesEveryPass) {
    FrameStatsWindow w(0.5);
    ASSERT_TRUE(w.Add(0.5, Drew(120, 9, 14)));
    const std::string line = w.last().Line();
    // Triangle counts are shortened from the thousands on: 120 draws make 12000, shown as 12.0k,
    // while 450 stays as it is.
    for (const char* part : {"2.0 fps", "500.0 ms mean", "500.0 ms p95", "main 120 draws 12.0k tris 240 changes",
                             "shadow 9 draws 450 tris 9 changes", "ui 14 draws 28 tris 14 changes"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

TEST(FrameStatsTest, ABrokenClockReadingCountsAsNoTime) {
    FrameStatsWindow w(1.0);
    EXPECT_FALSE(w.Add(-3.0, Drew(1, 0, 0)));
    // Were NaN added to the elapsed time, the sum would stay NaN and could never reach the
    // window's length.
    EXPECT_FALSE(w.Add(std::numeric_limits<double>::quiet_NaN(), Drew(1, 0, 0)));
    EXPECT_TRUE(w.Add(1.0, Drew(1, 0, 0)));
    // Both bad frames still count, so 1000 ms is shared by three.
    EXPECT_EQ(w.last().frames, 3);
    EXPECT_NEAR(w.last().meanMs, 1000.0 / 3, 1e-6);
}

}  // namespace
