// The engine's run context: seeded streams per purpose, put back at a level's start, and an injectable clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/EngineFixture.h"

namespace {
// Draws through the static Run calls, so an Engine must be alive, and its stream for p moves on by
// n numbers.
std::vector<float> Draw(RandomPurpose p, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(Run::Range(p, 0.0f, 1.0f));
    return out;
}
}  // namespace

TEST(RunContextStreams, TheSeedDecidesEachStreamAndResetStartsItAgain) {
    RandomStreams a(7), b(7), c(8);
    for (RandomPurpose p : {RandomPurpose::CrashForces, RandomPurpose::Passengers, RandomPurpose::Effects}) {
        const float first = a.Range(p, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(first, b.Range(p, 0.0f, 1.0f));
        EXPECT_NE(first, c.Range(p, 0.0f, 1.0f));
    }
    // This is the first draw from the Riders stream, so the first one after Reset must equal it.
    const float again = a.Range(RandomPurpose::Riders, 0.0f, 1.0f);
    a.Reset();
    a.Range(RandomPurpose::CrashForces, 0.0f, 1.0f);  // another purpose's draws do not shift this one
    EXPECT_FLOAT_EQ(a.Range(RandomPurpose::Riders, 0.0f, 1.0f), again);
    // Both ends can be drawn, so 1 and 2 are the allowed results, and equal ends leave a single
    // answer.
    for (int i = 0; i < 200; ++i) {
        const int v = a.RangeInclusive(RandomPurpose::PraiseTexts, 1, 2);
        EXPECT_TRUE(v == 1 || v == 2);
    }
    EXPECT_EQ(a.RangeInclusive(RandomPurpose::PraiseTexts, 3, 3), 3);
}

TEST(RunContextStreams, EachEngineHasItsOwnStreamsSeededByItsConfig) {
    std::vector<float> first, second;
    {
        // Each engine is gone at its closing brace, so the two runs can agree only through the
        // seed 42.
        Engine e(EngineConfig{true, 42});
        first = Draw(RandomPurpose::Passengers, 5);
        // Starting a level rewinds the streams, so the next five draws repeat the first five.
        e.BeginLevel();
        EXPECT_EQ(Draw(RandomPurpose::Passengers, 5), first);
    }
    {
        Engine e(EngineConfig{true, 42});
        second = Draw(RandomPurpose::Passengers, 5);
    }
    EXPECT_EQ(first, second);
}

TEST(RunContextClock, TestsSetTheWallClockTheGameReads) {
    Engine e(EngineConfig{true});
    const auto fixed = EngineClock::WallClock::time_point(std::chrono::seconds(1767225600));  // 2026-01-01
    e.clock().now = [fixed] { return fixed; };
    EXPECT_EQ(Run::Clock().Now(), fixed);
    EXPECT_EQ(Run::Clock().UnixSeconds(), 1767225600);
    // With no function set the real clock is read again. The bound lies ten 365-day years before
    // the fixed time, which still rules out zero but allows for a machine whose clock is somewhat
    // behind.
    e.clock().now = nullptr;
    EXPECT_GT(Run::Clock().UnixSeconds(), 1767225600 - 86400 * 365 * 10);
}
