/*
 * The countdown is tested at three depths: its limit table and text format without a scene, then
 * ticks and time-out in a built level. In the built level play starts 6 s after Build, and the
 * first tick falls on the start itself. Tests that call CountDown by hand set the remaining time
 * and the active flag first, because they do not wait for that start.
 */
#include <gtest/gtest.h>

#include "level/LevelFlowFixture.h"

namespace {

struct TimerLimitCase {
    int level, minutes, seconds;
};

using Limit = TimerLimitCase;

class MarlowindTimerLimits : public ::testing::TestWithParam<TimerLimitCase> {};

// Levels 1 to 20 have their own limits; 0, 21 and -1 check that a number outside the table gets
// 6:30.
TEST_P(MarlowindTimerLimits, SetTimerUsesTheLevelTable) {
    const auto& c = GetParam();
    MarlowindTimer t;
    t.SetTimer(c.level);
    EXPECT_FLOAT_EQ(t.Minutes, static_cast<float>(c.minutes)) << "level " << c.level;
    EXPECT_FLOAT_EQ(t.Seconds, static_cast<float>(c.seconds)) << "level " << c.level;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, MarlowindTimerLimits,
    ::testing::Values(
        //    level min sec
        Limit{1, 2, 30}, Limit{2, 2, 30}, Limit{3, 2, 10}, Limit{4, 2, 20},
        Limit{5, 3, 25}, Limit{6, 3, 40}, Limit{7, 2, 50}, Limit{8, 3, 20},
        Limit{9, 3, 50}, Limit{10, 4, 20}, Limit{11, 2, 45}, Limit{12, 3, 20},
        Limit{13, 3, 20}, Limit{14, 3, 50}, Limit{15, 3, 20}, Limit{16, 3, 20},
        Limit{17, 3, 25}, Limit{18, 3, 45}, Limit{19, 4, 55}, Limit{20, 3, 55},
        // outside the table
        Limit{0, 6, 30}, Limit{21, 6, 30}, Limit{-1, 6, 30}));
// clang-format on

struct TimerFormatCase {
    float minutes, seconds;
    const char* text;
};

class MarlowindTimerFormat : public ::testing::TestWithParam<TimerFormatCase> {};

// Seconds are padded to two digits and minutes are not, so 2 and 9 give 2:09 while 12 and 5 give
// 12:05.
TEST_P(MarlowindTimerFormat, ShowsMinutesAndTwoDigitSeconds) {
    const auto& c = GetParam();
    EXPECT_EQ(MarlowindTimer::Format(c.minutes, c.seconds), c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MarlowindTimerFormat,
                         ::testing::Values(TimerFormatCase{2, 9, "2:09"}, TimerFormatCase{2, 10, "2:10"},
                                           TimerFormatCase{0, 0, "0:00"}, TimerFormatCase{3, 0, "3:00"},
                                           TimerFormatCase{1, 59, "1:59"}, TimerFormatCase{12, 5, "12:05"}));
// clang-format on

class MarlowindTimerTest : public LevelFlowFixture {};

TEST_F(MarlowindTimerTest, TicksDownThroughTheMinute) {
    WriteLevel("level3n");  // 2:10
    Choose(1, 3);
    Build();
    // The extra 0.05 s puts each later reading between two ticks instead of on one. The text is
    // already 2:09 here because the first tick comes at the start.
    Seconds(6.05f);
    EXPECT_EQ(timerText->text, "2:09");
    // The list runs through 2:00 to check the borrow from the minutes: the next value is 1:59.
    const char* expected[] = {"2:08", "2:07", "2:06", "2:05", "2:04", "2:03",
                              "2:02", "2:01", "2:00", "1:59", "1:58"};
    for (const char* want : expected) {
        Seconds(1.0f);
        EXPECT_EQ(timerText->text, want);
    }
}

TEST_F(MarlowindTimerTest, TimesOut129SecondsAfterStartForTwoTen) {
    WriteLevel("level3n");  // 2:10
    Choose(1, 3);
    Build();
    Seconds(6.05f);  // StartGame at 6 s
    ASSERT_TRUE(GameManager::gameIsActive);
    // One tick at 6 s and 128 more by 134.85 s make 129, which leaves 1 of the 130 seconds. The
    // last tick is due at 135 s.
    Seconds(128.8f);  // 134.85 s
    EXPECT_EQ(timerText->text, "0:01");
    EXPECT_TRUE(GameManager::gameIsActive);
    gm->isLevelFailed = true;  // the time-out clears it before failing
    Seconds(0.3f);             // 135.15 s
    EXPECT_EQ(timerText->text, "0:00");
    EXPECT_FALSE(GameManager::gameIsActive);
    EXPECT_FALSE(gm->isLevelFailed);
    EXPECT_FALSE(hud->activeSelf());
    Seconds(2.0f);
    EXPECT_TRUE(Loaded("LevelFailed"));
}

TEST_F(MarlowindTimerTest, TimeOutFiresOnceAndTicksStayHarmless) {
    WriteLevel("level3n");
    Choose(1, 3);
    Build();
    // The timer object must be active, since a hidden countdown does not end the level.
    timerObj->SetActive(true);
    timer->SetTime(0, 2);
    int fails = 0;
    GameManager::gameIsActive = true;
    timer->CountDown();  // 0:01
    EXPECT_EQ(timerText->text, "0:01");
    for (int i = 0; i < 5; ++i) {
        // The flag is raised again before each tick so that a second time-out would be seen. Only
        // the pass that goes from 0:01 to 0:00 may clear it; the other four must leave it set.
        GameManager::gameIsActive = true;
        timer->CountDown();
        if (!GameManager::gameIsActive) ++fails;
    }
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(timerText->text, "0:00");
}

TEST_F(MarlowindTimerTest, HiddenCountdownNeverEndsTheLevel) {
    WriteLevel("level1n");
    Choose(1, 1);
    Build();
    ASSERT_FALSE(timerObj->activeInHierarchy());
    // One second is left, so a visible timer would time out on the next tick.
    timer->SetTime(0, 1);
    GameManager::gameIsActive = true;
    timer->CountDown();
    EXPECT_TRUE(GameManager::gameIsActive);
    // This is longer than the 2 s within which a real time-out loads LevelFailed.
    Seconds(2.5f);
    EXPECT_FALSE(Loaded("LevelFailed"));
}

}  // namespace
