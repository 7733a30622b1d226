// What each reward type pays, on the screens that are alive when the reward arrives.
#include "level/GameManager.h"
#include "level/MarlowindLevelComplete.h"
#include "level/MarlowindLevelFailed.h"
#include "level/PrefKeys.h"
#include "menus/MarlowindCoasterSlection.h"
#include "platform/ui/Text.h"
#include "services/AdServicesFixture.h"

namespace {

// One row of the payment table. The type chooses the payment, and the open screen decides whether
// types 2 and 3 have anything to act on; type 1 pays with or without a screen of its own. The name
// becomes part of the generated test's name, so it must be unique and use just letters, digits and
// underscores.
struct RewardCase {
    const char* name;
    int rewardType;
    const char* screen;  // scene open when the reward arrives
    int paid;            // coins added by the reward
    bool secondCoaster;  // coaster 2 unlocked
};

}  // namespace

class CallBacksControllerTest : public AdServicesFixture, public ::testing::WithParamInterface<RewardCase> {
protected:
    void SetUp() override {
        AdServicesFixture::SetUp();
        StartAds();
    }
};

// No ad is played here: the callback for a watched video is called directly, so the test covers
// the choice of payment alone.
TEST_P(CallBacksControllerTest, PaysByTheFacadesRewardType) {
    const RewardCase c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 500);
    // Must be set before the scene opens, because LevelComplete adds it to the balance on opening
    // and a type 2 reward then pays it once more.
    GameManager::levelScore = 1400;
    Open(c.screen);
    // Read after the scene has opened, because LevelComplete has by then added its score. In that
    // row 500 becomes 1900 and the reward makes it 3300, a difference of 1400; measured from 500
    // it would be 2800.
    const int atStart = PlayerPrefs::GetInt(PrefKeys::totalMoney);

    facade->rewardType = c.rewardType;
    ASSERT_NE(CallBacksController::instance, nullptr);
    CallBacksController::instance->CallBackVideoWatched();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney) - atStart, c.paid);
    EXPECT_EQ(MarlowindCoasterSlection::IsOwned(2), c.secondCoaster);
    EXPECT_EQ(facade->rewardType, c.rewardType) << "kept after the payment";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, CallBacksControllerTest, ::testing::Values(
    //         name                       type  screen              paid  coaster 2
    RewardCase{"CoinsOnLevelFailed",       1,   "LevelFailed",      1000, false},
    RewardCase{"CoinsOnCoasterSelection",  1,   "CoasterSelection", 1000, false},
    RewardCase{"CoinsAnywhere",            1,   "Build",            1000, false},
    RewardCase{"DoubleOnLevelComplete",    2,   "LevelComplete",    1400, false},
    RewardCase{"DoubleWithoutTheScreen",   2,   "Build",            0,    false},
    RewardCase{"SecondCoaster",            3,   "CoasterSelection", 0,    true},
    RewardCase{"SecondCoasterWithoutIt",   3,   "Build",            0,    false},
    RewardCase{"UnknownType",              7,   "LevelComplete",    0,    false},
    RewardCase{"NothingAsked",             0,   "LevelFailed",      0,    false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class RewardPaymentTest : public AdServicesFixture {
protected:
    // Starts the services before a test opens its screen, so the screen's video button finds a
    // loaded ad.
    void SetUp() override {
        AdServicesFixture::SetUp();
        StartAds();
    }
};

// Follows the whole path from the screen's method through the ad to the label: 250 + 1000 = 1250
// must be stored and also shown, without the scene being opened again.
TEST_F(RewardPaymentTest, LevelFailedShowsTheNewBalanceAfterAWatchedVideo) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 250);
    Open("LevelFailed");
    auto* screen = MarlowindLevelFailed::instance;
    ASSERT_NE(screen, nullptr);
    screen->WatchVideoForCoins();
    Seconds(2.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1250);
    ASSERT_TRUE(screen->totalCoinsTxt);
    EXPECT_NE(screen->totalCoinsTxt->text.find("1250"), std::string::npos) << screen->totalCoinsTxt->text;
}

// 2147483000 + 1000 would be 2147484000, which is 353 above the largest signed 32-bit value. The
// balance stops at 2147483647 instead of wrapping to a negative number, so 647 of the 1000 coins
// are added.
TEST_F(RewardPaymentTest, ACoinsVideoOnABalanceNearTheLargestStoredValueSaturates) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 2147483000);
    Open("LevelFailed");
    facade->rewardType = 1;
    ASSERT_NE(CallBacksController::instance, nullptr);
    CallBacksController::instance->CallBackVideoWatched();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 2147483647);
    ASSERT_NE(MarlowindLevelFailed::instance, nullptr);
    EXPECT_EQ(MarlowindLevelFailed::instance->totalCoinsTxt->text, "2147483647");
}

// The score is paid twice, by opening the screen and by the video: 500 + 1400 = 1900, then 1900 +
// 1400 = 3300. The label shows what the level earned, 2 x 1400 = 2800, and not the balance.
TEST_F(RewardPaymentTest, LevelCompleteVideoButtonPaysTheRewardAgain) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 500);
    GameManager::levelScore = 1400;
    Open("LevelComplete");
    ASSERT_NE(MarlowindLevelComplete::Instance, nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1900);
    ASSERT_TRUE(input().Tap("watchVideoBtn"));
    Frames(1);
    ASSERT_TRUE(net->IsShowingFullScreen());
    EXPECT_EQ(net->showingFullScreen()->format(), AdFormat::Rewarded);
    Seconds(2.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 3300);
    EXPECT_EQ(MarlowindLevelComplete::Instance->levelScoreTxt->text, ":  2800");
}

TEST_F(RewardPaymentTest, CoasterSelectionCoinsVideoPaysAndClosesThePopup) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 250);
    Open("CoasterSelection");
    MarlowindCoasterSlection* screen = MarlowindCoasterSlection::_instance;
    ASSERT_NE(screen, nullptr);
    screen->OpenCoinsPopup();
    Seconds(0.3f);
    ASSERT_TRUE(input().Tap("watchVideoForCoinsBtn"));
    Frames(1);
    ASSERT_TRUE(net->IsShowingFullScreen());
    Seconds(2.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1250);
    EXPECT_EQ(screen->totalCoinsTxt->text, "1250");
    EXPECT_FALSE(screen->watchVideoObj->activeInHierarchy());
}

TEST_F(RewardPaymentTest, SecondCoasterVideoUnlocksItOnlyWhenWatchedToTheEnd) {
    Open("CoasterSelection");
    MarlowindCoasterSlection* screen = MarlowindCoasterSlection::_instance;
    ASSERT_NE(screen, nullptr);
    screen->WatchVideoForSecondCoaster();
    Seconds(1.0f);
    net->CloseFullScreen();
    // Passes the time at which the first video would have paid, and also the one-second reload
    // delay, without which the second request would find no ad.
    Seconds(2.0f);
    EXPECT_FALSE(MarlowindCoasterSlection::IsOwned(2)) << "left early";
    screen->WatchVideoForSecondCoaster();
    ASSERT_TRUE(net->IsShowingFullScreen()) << "reloaded a second after the close";
    Seconds(2.3f);
    EXPECT_TRUE(MarlowindCoasterSlection::IsOwned(2));
    EXPECT_TRUE(screen->continueBtn->activeInHierarchy());
    EXPECT_FALSE(screen->watchVideoToUnlockBtn->activeInHierarchy());
    EXPECT_FALSE(screen->buyBtn->activeInHierarchy());
}

// The ad and the services outlive the scene that asked for them. Coins need no screen, but the
// unlock depends on the selection screen, so with its instance null type 3 changes nothing.
TEST_F(RewardPaymentTest, ARewardAfterTheCoasterScreenIsGoneStillPaysCoinsButUnlocksNothing) {
    Open("CoasterSelection");
    facade->ShowRewardAd(1);
    Open("Menu");  // the screen's scene is unloaded while the video plays
    ASSERT_EQ(MarlowindCoasterSlection::_instance, nullptr);
    Seconds(2.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000);
    facade->rewardType = 3;
    CallBacksController::instance->CallBackVideoWatched();
    EXPECT_FALSE(MarlowindCoasterSlection::IsOwned(2));
}
