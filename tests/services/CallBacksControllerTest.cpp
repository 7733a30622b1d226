// What each reward type pays, on the screens that are alive when the reward arrives.
#include "level/GameManager.h"
#include "level/MarlowindLevelComplete.h"
#include "level/MarlowindLevelFailed.h"
#include "level/PrefKeys.h"
#include "platform/ui/Text.h"
#include "services/AdServicesFixture.h"
#include "services/RewardHooks.h"

namespace {

struct HookOwner : Behaviour {};

struct RewardCase {
    const char* name;
    int rewardType;
    const char* screen;  // scene open when the reward arrives
    int coinsAfter;      // from a balance of 500 (plus what the screen paid at its start)
    int coinsHookRuns, secondCoasterHookRuns;
};

}  // namespace

class CallBacksControllerTest : public AdServicesFixture, public ::testing::WithParamInterface<RewardCase> {
protected:
    void SetUp() override {
        AdServicesFixture::SetUp();
        StartAds();
    }
};

TEST_P(CallBacksControllerTest, PaysByTheFacadesRewardType) {
    const RewardCase c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 500);
    GameManager::levelScore = 1400;
    Open(c.screen);
    const int atStart = PlayerPrefs::GetInt(PrefKeys::totalMoney);
    int coinsHook = 0, coasterHook = 0;
    auto* owner = GameObject::Create("CoasterSelectionScreen")->AddComponent<HookOwner>();
    RewardHooks::Set(RewardHooks::Hook::CoasterSelectionCoins, owner, [&] {
        ++coinsHook;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), atStart + 1000) << "coins are stored first";
    });
    RewardHooks::Set(RewardHooks::Hook::CoasterSelectionSecondCoaster, owner, [&] { ++coasterHook; });

    facade->rewardType = c.rewardType;
    ASSERT_NE(CallBacksController::instance, nullptr);
    CallBacksController::instance->CallBackVideoWatched();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney) - atStart, c.coinsAfter);
    EXPECT_EQ(coinsHook, c.coinsHookRuns);
    EXPECT_EQ(coasterHook, c.secondCoasterHookRuns);
    EXPECT_EQ(facade->rewardType, c.rewardType) << "kept after the payment";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, CallBacksControllerTest, ::testing::Values(
    //         name                     type  screen           paid  coins hook  coaster hook
    RewardCase{"CoinsOnLevelFailed",     1,   "LevelFailed",   1000, 1,          0},
    RewardCase{"CoinsAnywhere",          1,   "Build",         1000, 1,          0},
    RewardCase{"DoubleOnLevelComplete",  2,   "LevelComplete", 1400, 0,          0},
    RewardCase{"DoubleWithoutTheScreen", 2,   "Build",         0,    0,          0},
    RewardCase{"SecondCoaster",          3,   "Build",         0,    0,          1},
    RewardCase{"UnknownType",            7,   "LevelComplete", 0,    0,          0},
    RewardCase{"NothingAsked",           0,   "LevelFailed",   0,    0,          0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class RewardPaymentTest : public AdServicesFixture {
protected:
    void SetUp() override {
        AdServicesFixture::SetUp();
        StartAds();
    }
};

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

TEST_F(RewardPaymentTest, ACoinRewardAfterTheScreenIsGoneStillPaysAndTouchesNoScreen) {
    int refreshed = 0;
    {
        auto* owner = GameObject::Create("CoasterSelectionScreen")->AddComponent<HookOwner>();
        RewardHooks::Set(RewardHooks::Hook::CoasterSelectionCoins, owner, [&] { ++refreshed; });
        RewardHooks::Set(RewardHooks::Hook::CoasterSelectionSecondCoaster, owner, [&] { ++refreshed; });
    }
    facade->ShowRewardAd(1);
    Open("Menu");  // the screen's scene is unloaded while the video plays
    Seconds(2.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1000);
    EXPECT_EQ(refreshed, 0);
    facade->rewardType = 3;
    CallBacksController::instance->CallBackVideoWatched();
    EXPECT_EQ(refreshed, 0) << "a type-3 reward without the screen unlocks nothing";
}

TEST_F(RewardPaymentTest, AHookIsClearedOnlyByItsOwner) {
    auto* a = GameObject::Create("A")->AddComponent<HookOwner>();
    auto* b = GameObject::Create("B")->AddComponent<HookOwner>();
    int runs = 0;
    RewardHooks::Set(RewardHooks::Hook::CoasterSelectionSecondCoaster, a, [&] { ++runs; });
    RewardHooks::Clear(RewardHooks::Hook::CoasterSelectionSecondCoaster, b);
    EXPECT_TRUE(RewardHooks::Run(RewardHooks::Hook::CoasterSelectionSecondCoaster));
    RewardHooks::Clear(RewardHooks::Hook::CoasterSelectionSecondCoaster, a);
    EXPECT_FALSE(RewardHooks::Run(RewardHooks::Hook::CoasterSelectionSecondCoaster));
    EXPECT_EQ(runs, 1);
}
