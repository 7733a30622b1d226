/*
 * These tests open the level-failed scene with a chosen balance, theme and level, then check that
 * it pays nothing, where its buttons lead and how the coins video changes the shown balance. The
 * saved values are written before the scene opens. Retry and home respond only after 2.5 s and
 * then act with a short delay, so the tests wait 3 s before tapping and run until the next scene
 * appears.
 */
#include <gtest/gtest.h>

#include "level/FakeAdController.h"
#include "level/FlowSceneFixture.h"
#include "level/MarlowindLevelFailed.h"
#include "level/PrefKeys.h"
#include "platform/ui/Text.h"

namespace {

class LevelFailedTest : public FlowSceneFixture {
protected:
    // No reward is passed in, unlike on the level-complete screen, since this one only shows the
    // saved balance.
    MarlowindLevelFailed* OpenWith(int balance, int theme, int level) {
        PlayerPrefs::SetInt(PrefKeys::totalMoney, balance);
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, theme);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
        Open("LevelFailed");
        return MarlowindLevelFailed::instance;
    }
};

TEST_F(LevelFailedTest, ShowsTheBalanceAndAZeroScoreAndPaysNothing) {
    auto* screen = OpenWith(2300, 1, 4);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->totalCoinsTxt->text, "2300");
    EXPECT_EQ(screen->totalScoreTxt->text, "0");
    // Three seconds go past the button lock, so a late payment or a late change of level would
    // show up too.
    Seconds(3.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 2300);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 4);
}

TEST_F(LevelFailedTest, RetryAfterThreeSecondsReplaysTheThemesLevel) {
    OpenWith(0, 2, 6);
    Seconds(3.0f);
    ASSERT_TRUE(input().Tap("retryBtn"));
    ASSERT_TRUE(RunUntilScene("Loading", 20));
    // Theme 2 maps to InGame2, and the saved level stays 6, so the same level is played again.
    EXPECT_EQ(MarlowindLoading::nextlevel, "InGame2");
    EXPECT_TRUE(RunUntilScene("InGame2", 60));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 6);
}

struct EarlyTap {
    const char* button;
};
// Runs the same early tap once per button, since retry and home share the lock.
class LevelFailedEarlyTapTest : public LevelFailedTest, public ::testing::WithParamInterface<EarlyTap> {};

TEST_P(LevelFailedEarlyTapTest, TapsInTheFirstTwoAndAHalfSecondsLeaveTheScreenUp) {
    OpenWith(0, 1, 2);
    Seconds(1.0f);
    ASSERT_TRUE(input().Tap(GetParam().button));
    Seconds(1.0f);  // well past the 0.1 s delay, still before 2.5 s
    EXPECT_EQ(Active(), "LevelFailed");
    // Now 3 s have passed, so a tap that had been queued until the lock ended would have left the
    // screen.
    Seconds(1.0f);
    EXPECT_EQ(Active(), "LevelFailed") << "the early tap is not remembered";
}

INSTANTIATE_TEST_SUITE_P(Buttons, LevelFailedEarlyTapTest,
                         ::testing::Values(EarlyTap{"retryBtn"}, EarlyTap{"homeBtn"}));

TEST_F(LevelFailedTest, HomeLoadsTheMenuWithoutChangingTheLevel) {
    OpenWith(0, 3, 2);
    Seconds(3.0f);
    ASSERT_TRUE(input().Tap("homeBtn"));
    ASSERT_TRUE(RunUntilScene("Menu", 20));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 2);
}

TEST_F(LevelFailedTest, AWatchedCoinsVideoRaisesTheShownBalanceBy1000) {
    GameObject* adsObj = GameObject::Create("Ads");
    DontDestroyOnLoad(adsObj);
    auto* ads = adsObj->AddComponent<FakeAdController>();
    // The new balance is saved before UpdateCoins is called, because the text has to show the sum:
    // 450 + 1000 = 1450. Other reward types are ignored.
    ads->onReward = [](int type) {
        if (type != 1) return;
        PlayerPrefs::SetInt(PrefKeys::totalMoney, PlayerPrefs::GetInt(PrefKeys::totalMoney) + 1000);
        if (MarlowindLevelFailed::instance) MarlowindLevelFailed::instance->UpdateCoins();
    };
    auto* screen = OpenWith(450, 1, 2);
    // Tapped straight after opening: the video button does not wait for the 2.5 s lock.
    ASSERT_TRUE(input().Tap("watchVideoBtn"));
    Frames(2);
    EXPECT_EQ(screen->totalCoinsTxt->text, "1450");
    EXPECT_NE(std::find(ads->calls.begin(), ads->calls.end(), "ShowRewardAd(1)"), ads->calls.end());
}

TEST_F(LevelFailedTest, VideoWithoutTheFacadeDoesNothing) {
    auto* screen = OpenWith(450, 1, 2);
    ASSERT_TRUE(input().Tap("watchVideoBtn"));
    Frames(2);
    EXPECT_EQ(screen->totalCoinsTxt->text, "450");
    EXPECT_EQ(Active(), "LevelFailed");
}

}  // namespace
