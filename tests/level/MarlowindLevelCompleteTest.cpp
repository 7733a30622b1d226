/*
 * Each test writes the reward, the saved balance, the theme and the level first and only then
 * opens the scene, because the payout has already happened when Open returns. The tests then tap
 * buttons or call the screen's methods, move time on with Seconds and Frames, and check the saved
 * values, the texts and the scene that follows. Besides the saved values, state travels through
 * statics: the reward in GameManager, one level number per theme screen, and the loading screen's
 * target.
 */
#include <gtest/gtest.h>

#include <climits>

#include "level/FakeAdController.h"
#include "level/FlowSceneFixture.h"
#include "level/MarlowindLevelComplete.h"

#include "level/PrefKeys.h"
#include "platform/ui/Text.h"

namespace {

class LevelCompleteTest : public FlowSceneFixture {
protected:
    // The returned pointer is read after the scene has opened, so tests check it for null before
    // they use the screen.
    MarlowindLevelComplete* OpenWith(int reward, int balance, int theme, int level) {
        GameManager::levelScore = reward;
        PlayerPrefs::SetInt(PrefKeys::totalMoney, balance);
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, theme);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
        ThemeLevelSet(theme, level);
        Open("LevelComplete");
        return MarlowindLevelComplete::Instance;
    }
    // Only themes 1 to 3 have a level number of their own. Another value, such as the 0 in the
    // unknown-theme test, leaves all three statics as they were.
    static void ThemeLevelSet(int theme, int level) {
        if (theme == 1) MarlowindLevelSelection::selectedLevel = level;
        if (theme == 2) LevelThemeMountain::selectedLevel = level;
        if (theme == 3) LevelthemPark::selectedLevel = level;
    }
};

TEST_F(LevelCompleteTest, PaysTheRewardOnceAndShowsRewardAndBalance) {
    auto* screen = OpenWith(1400, 500, 1, 3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->levelScoreTxt->text, ":  1400");
    // The shown total already contains the reward: 500 + 1400 = 1900.
    EXPECT_EQ(screen->totalScoreTxt->text, ":  1900");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1900);
    Seconds(5.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1900) << "paid once, not per frame";
}

TEST_F(LevelCompleteTest, EachWatchedVideoPaysTheRewardAgain) {
    auto* screen = OpenWith(1400, 500, 1, 3);
    ASSERT_NE(screen, nullptr);
    // The reward callback is called directly, so no ad object is needed. The balance goes from
    // 1900 to 3300, while the score text shows the sum earned on this level: 2 x 1400 = 2800, then
    // 3 x 1400 = 4200.
    screen->OnSuccessFullReward();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 3300);
    EXPECT_EQ(screen->levelScoreTxt->text, ":  2800");
    screen->OnSuccessFullReward();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 4700);
    EXPECT_EQ(screen->levelScoreTxt->text, ":  4200");
    // The payout made on opening counts too, so two videos give 3.
    EXPECT_EQ(screen->countReward, 3);
}

TEST_F(LevelCompleteTest, ABalanceNearTheLargestStoredValueSaturatesInsteadOfWrapping) {
    // 2147483000 + 1400 is 753 above INT_MAX, so a plain int sum would overflow.
    auto* screen = OpenWith(1400, 2147483000, 1, 3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), INT_MAX);
    EXPECT_EQ(screen->totalScoreTxt->text, ":  2147483647");
    screen->OnSuccessFullReward();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), INT_MAX) << "the double-reward video too";
}

TEST_F(LevelCompleteTest, ANegativeStoredBalanceCountsAsZero) {
    // The balance is raised to 0 before the reward is added. Adding 1000 to the stored number
    // would still leave it far below zero.
    auto* screen = OpenWith(1000, -2147483296, 1, 2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000);
    EXPECT_EQ(screen->totalScoreTxt->text, ":  1000");
}

TEST_F(LevelCompleteTest, VideoButtonDoesNothingWithoutTheAdFacade) {
    auto* screen = OpenWith(1000, 0, 1, 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(input().Tap("watchVideoBtn"));
    Frames(2);
    // The 1000 is the payout made on opening; the tap adds nothing to it.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000);
    EXPECT_EQ(Active(), "LevelComplete");
}

TEST_F(LevelCompleteTest, VideoButtonAsksTheFacadeForADoubleRewardVideo) {
    GameObject* adsObj = GameObject::Create("Ads");
    // The ad object is made before Open changes the scene, so it has to outlive that change to be
    // there when the button is tapped.
    DontDestroyOnLoad(adsObj);
    auto* ads = adsObj->AddComponent<FakeAdController>();
    // Only type 2 pays here. The callback looks the screen up when it runs and captures nothing,
    // so it can be set before the screen exists.
    ads->onReward = [](int type) {
        if (type == 2 && MarlowindLevelComplete::Instance)
            MarlowindLevelComplete::Instance->OnSuccessFullReward();
    };
    auto* screen = OpenWith(1200, 100, 1, 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(input().Tap("watchVideoBtn"));
    Frames(2);
    EXPECT_NE(std::find(ads->calls.begin(), ads->calls.end(), "ShowRewardAd(2)"), ads->calls.end());
    // The opening pays 1200 and the video another 1200 on top of the 100 saved before.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 100 + 2400);
    EXPECT_EQ(screen->levelScoreTxt->text, ":  2400");
    Seconds(2.0f);
    EXPECT_NE(std::find(ads->calls.begin(), ads->calls.end(), "ShowInterstitialAd"), ads->calls.end())
        << "the interstitial comes 1.5 s in";
}

TEST_F(LevelCompleteTest, ContinueAndHomeWaitTwoAndAHalfSeconds) {
    auto* screen = OpenWith(1400, 0, 1, 3);
    ASSERT_NE(screen, nullptr);
    Seconds(1.0f);
    EXPECT_FALSE(screen->canClick);
    // Both methods are called directly, not tapped, so the lock is checked in the methods
    // themselves. If ContinueGame got through, the saved level would be 4.
    screen->GoToHome();
    screen->ContinueGame();
    Frames(3);
    EXPECT_EQ(Active(), "LevelComplete");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 3);
    // With the first second and the three frames this comes to just over 2.6 s, past the 2.5 s
    // lock.
    Seconds(1.6f);
    EXPECT_TRUE(MarlowindLevelComplete::Instance->canClick);
}

TEST_F(LevelCompleteTest, HomeAfterThreeSecondsAdvancesTheLevelKeyAndLoadsTheMenu) {
    OpenWith(1400, 0, 3, 5);
    Seconds(3.0f);
    ASSERT_TRUE(input().Tap("homeBtn"));
    ASSERT_TRUE(RunUntilScene("Menu", 10));
    // Home raises only the saved key, from 5 to 6, whereas continue raises the theme's static as
    // well.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 6);
    EXPECT_EQ(LevelthemPark::selectedLevel, 5) << "home leaves the theme screen's number alone";
}

TEST_F(LevelCompleteTest, RetryWorksAtOnceAndReplaysTheSameLevel) {
    OpenWith(1400, 0, 2, 4);
    // There is no wait before this tap, because retry is not held back by the lock on home and
    // continue.
    ASSERT_TRUE(input().Tap("ReteyBtn"));
    Frames(2);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(MarlowindLoading::nextlevel, "InGame2");
    EXPECT_TRUE(RunUntilScene("InGame2", 60));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 4);
}

struct ContinueCase {
    int theme;
    int level;
    int parkBuilt;  // how many of the eight attractions are built
    const char* scene;
};

// The base class is already a test fixture, so the parameter comes in through WithParamInterface,
// and OpenWith stays available.
class LevelCompleteContinueTest : public LevelCompleteTest,
                                  public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(LevelCompleteContinueTest, AdvancesBothLevelNumbersAndPicksTheNextScene) {
    const ContinueCase c = GetParam();
    // Marks the first parkBuilt attractions as built, before the screen opens. With 7 one is still
    // open and theme 1 goes to Build; with 8 it goes to InGame1.
    for (int i = 0; i < c.parkBuilt; ++i) PlayerPrefs::SetInt(PrefKeys::attractions[i], 1);
    OpenWith(1000, 0, c.theme, c.level);
    Seconds(3.0f);
    ASSERT_TRUE(input().Tap("continueBtn"));
    Frames(2);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(MarlowindLoading::nextlevel, c.scene);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), c.level + 1);
    // Reads the same static that ThemeLevelSet wrote. Themes other than 1 and 2 fall through to
    // the park, which fits the rows because they use only 1 to 3.
    const int themeLevel = c.theme == 1   ? MarlowindLevelSelection::selectedLevel
                           : c.theme == 2 ? LevelThemeMountain::selectedLevel
                                          : LevelthemPark::selectedLevel;
    EXPECT_EQ(themeLevel, c.level + 1);
    EXPECT_TRUE(RunUntilScene(c.scene, 60));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Routes, LevelCompleteContinueTest, ::testing::Values(
    //           theme level park  scene
    ContinueCase{1,    3,    7,    "Build"},    // park unfinished: through the park
    ContinueCase{1,    3,    8,    "InGame1"},  // park complete: straight on
    ContinueCase{2,    1,    0,    "InGame2"},
    ContinueCase{3,    5,    0,    "InGame"}));
// clang-format on

TEST_F(LevelCompleteTest, ContinueWithAnUnknownThemeKeepsThePreviousTarget) {
    // The target is set by hand so that an unchanged value can be told apart. Theme 0 picks no new
    // scene, yet the loading screen still opens.
    MarlowindLoading::nextlevel = "InGame2";
    OpenWith(0, 0, 0, 0);
    Seconds(3.0f);
    ASSERT_TRUE(input().Tap("continueBtn"));
    Frames(2);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(MarlowindLoading::nextlevel, "InGame2");
}

TEST_F(LevelCompleteTest, ButtonsFlipIntoPlace) {
    OpenWith(1000, 0, 1, 2);
    GameObject* cont = GameObject::Find("continueBtn");
    ASSERT_NE(cont, nullptr);
    // Right after opening the button is turned more than 80 degrees, almost edge-on, and by 2.5 s
    // it must be within one degree of its final pose.
    EXPECT_GT(Quaternion::Angle(cont->transform()->localRotation, Quaternion::identity), 80.0f);
    Seconds(2.5f);
    EXPECT_LT(Quaternion::Angle(cont->transform()->localRotation, Quaternion::identity), 1.0f);
}

}  // namespace
