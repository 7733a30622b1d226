#include <gtest/gtest.h>

#include "level/LevelFlowFixture.h"

namespace {

struct LimitCase {
    int level, minutes, seconds;
};

class MarlowindTimerLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(MarlowindTimerLimits, SetTimerUsesTheLevelTable) {
    const auto& c = GetParam();
    MarlowindTimer t;
    t.SetTimer(c.level);
    EXPECT_FLOAT_EQ(t.Minutes, static_cast<float>(c.minutes)) << "level " << c.level;
    EXPECT_FLOAT_EQ(t.Seconds, static_cast<float>(c.seconds)) << "level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarlowindTimerLimits,
    ::testing::Values(
        //        level min sec
        LimitCase{1, 2, 30}, LimitCase{2, 2, 30}, LimitCase{3, 2, 10}, LimitCase{4, 2, 20}, LimitCase{5, 3, 25},
        LimitCase{6, 3, 40}, LimitCase{7, 2, 50}, LimitCase{8, 3, 20}, LimitCase{9, 3, 50}, LimitCase{10, 4, 20},
        LimitCase{11, 2, 45}, LimitCase{12, 3, 20}, LimitCase{13, 3, 20}, LimitCase{14, 3, 50},
        LimitCase{15, 3, 20}, LimitCase{16, 3, 20}, LimitCase{17, 3, 25}, LimitCase{18, 3, 45},
        LimitCase{19, 4, 55}, LimitCase{20, 3, 55},
        // outside the table
        LimitCase{0, 6, 30}, LimitCase{21, 6, 30}, LimitCase{-1, 6, 30}));

struct FormatCase {
    float minutes, seconds;
    const char* text;
};

class MarlowindTimerFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MarlowindTimerFormat, ShowsMinutesAndTwoDigitSeconds) {
    const auto& c = GetParam();
    EXPECT_EQ(MarlowindTimer::Format(c.minutes, c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarlowindTimerFormat,
                         ::testing::Values(FormatCase{2, 9, "2:09"}, FormatCase{2, 10, "2:10"},
                                           FormatCase{0, 0, "0:00"}, FormatCase{3, 0, "3:00"},
                                           FormatCase{1, 59, "1:59"}, FormatCase{12, 5, "12:05"}));

class MarlowindTimerTest : public LevelFlowFixture {};

TEST_F(MarlowindTimerTest, TicksDownThroughTheMinute) {
    WriteLevel("level3n");  // 2:10
    Choose(1, 3);
    Build();
    Seconds(6.05f);
    EXPECT_EQ(timerText->text, "2:09");
    const char* expected[] = {"2:08", "2:07", "2:06", "2:05", "2:04", "2:03", "2:02", "2:01", "2:00", "1:59", "1:58"};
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
    timerObj->SetActive(true);
    timer->SetTime(0, 2);
    int fails = 0;
    GameManager::gameIsActive = true;
    timer->CountDown();  // 0:01
    EXPECT_EQ(timerText->text, "0:01");
    for (int i = 0; i < 5; ++i) {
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
    timer->SetTime(0, 1);
    GameManager::gameIsActive = true;
    timer->CountDown();
    EXPECT_TRUE(GameManager::gameIsActive);
    Seconds(2.5f);
    EXPECT_FALSE(Loaded("LevelFailed"));
}

}  // namespace
