// Interstitial, rewarded and app-open ads through the facade: what is paid, when they reload, and the
// showing flags that keep an app-open ad away from them.
#include "level/MarlowindLevelComplete.h"
#include "level/PrefKeys.h"
#include "menus/MarlowindCoasterSlection.h"
#include "platform/core/Log.h"
#include "services/AdServicesFixture.h"

using Adsetup2023::AdmobManager;

// Both the interstitial and the rewarded ad are loaded before a test body begins, and the tests
// rely on that. The Build scene is opened last, so the requests and shows counted later come from
// the test and not from a screen.
class AdmobManagerFullScreenTest : public AdServicesFixture {
protected:
    void SetUp() override {
        AdServicesFixture::SetUp();
        StartAds();
        Open("Build");  // a quiet screen: no ads of its own
    }
    int coins() const { return PlayerPrefs::GetInt(PrefKeys::totalMoney); }
};

// Timeline of one video: nothing at 1.0 s, 1000 coins by 2.2 s, still 1000 at 3.2 s while the ad
// stays open, so the reward neither comes early nor repeats. After the close, the reload and the
// clearing of the flag share one delay of a second.
TEST_F(AdmobManagerFullScreenTest, RewardedVideoWatchedToTheEndPaysOnceAndReloadsASecondAfterClosing) {
    ASSERT_TRUE(manager->isRewardLoaded());
    facade->ShowRewardAd(1);
    EXPECT_TRUE(manager->isRewardAdIsShowing);
    EXPECT_TRUE(net->IsShowingFullScreen()) << "the rewarded ad shows at once";
    Seconds(1.0f);
    EXPECT_EQ(coins(), 0);
    Seconds(1.2f);
    EXPECT_EQ(coins(), 1000) << "granted at the end of the video";
    Seconds(1.0f);
    EXPECT_EQ(coins(), 1000);
    const int loadsBefore = net->RequestCount(AdFormat::Rewarded);
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    Frames(2);  // the close reaches the manager through the next frame
    const float closedAt = Time::unscaledTime;
    EXPECT_TRUE(manager->isRewardAdIsShowing);
    ASSERT_GE(RunUntil([&] { return net->RequestCount(AdFormat::Rewarded) > loadsBefore; }, 120), 0);
    // The tolerance is 2.5 frames at 60 frames a second, about 0.042 s, because closedAt is read
    // after two frames have run and the delay can end only on a frame.
    EXPECT_NEAR(LastRequestTime(AdFormat::Rewarded) - closedAt, 1.0f, 2.5f / 60.0f);
    EXPECT_FALSE(manager->isRewardAdIsShowing) << "cleared 1 s after the close";
    EXPECT_EQ(coins(), 1000);
}

// The video is left at 1.0 s, before the payment a full view gets by 2.2 s. The 1.2 s wait covers
// the one-second reload delay; the further 3.0 s let the load answer and pass the time at which
// the reward would have come.
TEST_F(AdmobManagerFullScreenTest, ClosingARewardedVideoEarlyPaysNothingButStillReloads) {
    facade->ShowRewardAd(1);
    Seconds(1.0f);
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    const int loadsBefore = net->RequestCount(AdFormat::Rewarded);
    Seconds(1.2f);
    EXPECT_EQ(net->RequestCount(AdFormat::Rewarded), loadsBefore + 1);
    Seconds(3.0f);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(manager->isRewardLoaded()) << "the next video is ready";
}

// The second call replaces the stored type 1 with 3 while the first video plays. Payment reads the
// type when the reward arrives, not when the show began, so the one video unlocks coaster 2 and
// adds no coins. CoasterSelection has to be open, because type 3 unlocks nothing without it.
TEST_F(AdmobManagerFullScreenTest, TwoRewardedRequestsInARowArePaidByTheTypeStoredLast) {
    Open("CoasterSelection");
    facade->ShowRewardAd(1);
    facade->ShowRewardAd(3);  // the first still plays, so this one only starts a load
    EXPECT_EQ(facade->rewardType, 3);
    Seconds(2.5f);
    EXPECT_TRUE(MarlowindCoasterSlection::IsOwned(2));
    EXPECT_EQ(coins(), 0);
}

// Two delays count from the close: the reload at 1 s and the clearing of the flag at 2 s. The
// samples bracket the second one: 1.0 + 0.8 = 1.8 s is still set, 1.8 + 0.3 = 2.1 s is cleared.
TEST_F(AdmobManagerFullScreenTest, InterstitialSetsItsFlagAndReloadsASecondAfterClosing) {
    ASSERT_TRUE(manager->isInterstitialAdLoaded());
    facade->ShowInterstitialAd();
    EXPECT_FALSE(manager->isInterstitialIsShowing) << "the show is posted to the next frame";
    Frames(1);
    EXPECT_TRUE(manager->isInterstitialIsShowing);
    ASSERT_TRUE(net->IsShowingFullScreen());
    Seconds(1.1f);
    const int loadsBefore = net->RequestCount(AdFormat::Interstitial);
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    Frames(2);
    const float closedAt = Time::unscaledTime;
    ASSERT_GE(RunUntil([&] { return net->RequestCount(AdFormat::Interstitial) > loadsBefore; }, 120), 0);
    EXPECT_NEAR(LastRequestTime(AdFormat::Interstitial) - closedAt, 1.0f, 2.5f / 60.0f);
    EXPECT_TRUE(manager->isInterstitialIsShowing);
    Seconds(0.8f);
    EXPECT_TRUE(manager->isInterstitialIsShowing) << "still set 1.8 s after the close";
    Seconds(0.3f);
    EXPECT_FALSE(manager->isInterstitialIsShowing) << "cleared 2 s after the close";
}

// A failed open waits 5 s before its reload, where a close waits 1 s. The interstitial's delay is
// bracketed, with no request by 4.8 s and one by 5.1 s; for the rewarded ad just the later bound
// is checked.
TEST_F(AdmobManagerFullScreenTest, AFailedOpenReloadsAfterFiveSeconds) {
    LogCapture log;
    net->FailNextShow(AdError{AdErrorCode::InternalError, "surface lost"});
    facade->ShowInterstitialAd();
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "surface lost"), 1);
    const int loadsBefore = net->RequestCount(AdFormat::Interstitial);
    Seconds(4.8f);
    EXPECT_EQ(net->RequestCount(AdFormat::Interstitial), loadsBefore);
    Seconds(0.3f);
    EXPECT_EQ(net->RequestCount(AdFormat::Interstitial), loadsBefore + 1);
    EXPECT_TRUE(manager->isInterstitialIsShowing) << "a failed open leaves the flag as the show set it";

    net->FailNextShow(AdError{AdErrorCode::InternalError, "surface lost"});
    const int rewardedBefore = net->RequestCount(AdFormat::Rewarded);
    facade->ShowRewardAd(1);
    Seconds(5.1f);
    EXPECT_EQ(net->RequestCount(AdFormat::Rewarded), rewardedBefore + 1);
    EXPECT_EQ(coins(), 0);
}

// SetUp has already filled both slots, so the fill rate drops to zero first and both loads are
// then made again by hand. After the two failures neither slot reports an ad: the earlier ones are
// not kept as a fallback.
TEST_F(AdmobManagerFullScreenTest, WithNoFillShowsOnlyStartLoadsAndFailedLoadsAreNotRetried) {
    LogCapture log;
    net->settings.fillRate = 0.0f;
    manager->LoadInterstitialAd();
    manager->LoadRewardAd();
    Frames(kLatency + 2);
    EXPECT_FALSE(manager->isInterstitialAdLoaded());
    EXPECT_FALSE(manager->isRewardLoaded());
    EXPECT_EQ(log.Count(LogLevel::Error, "failed to load"), 2);

    const int inter = net->RequestCount(AdFormat::Interstitial),
              rewarded = net->RequestCount(AdFormat::Rewarded);
    Seconds(10.0f);
    EXPECT_EQ(net->RequestCount(AdFormat::Interstitial), inter) << "no retry on its own";
    EXPECT_EQ(net->RequestCount(AdFormat::Rewarded), rewarded);

    // The rewarded miss is logged within the call. The interstitial misses need the next frame,
    // because that show is posted, and they are logged as warnings instead of errors.
    facade->ShowRewardAd(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded ad is not ready yet."), 1);
    facade->ShowInterstitialAd();
    facade->ShowInterstitialAd();
    Frames(1);
    EXPECT_EQ(net->RequestCount(AdFormat::Rewarded), rewarded + 1);
    EXPECT_EQ(net->RequestCount(AdFormat::Interstitial), inter + 2) << "each show attempt starts a load";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Interstitial ad is not ready yet."), 2);
    Seconds(3.0f);
    EXPECT_FALSE(net->IsShowingFullScreen());
    EXPECT_EQ(coins(), 0);
}

// Emptying the slot and asking for a show in two successive frames makes two loads overlap, since
// each miss starts one. The answers land one frame apart, and the second replaces the ad stored by
// the first.
TEST_F(AdmobManagerFullScreenTest, OfTwoOverlappingInterstitialLoadsTheLastAnswerIsKept) {
    manager->DestroyInterstitialAd();
    facade->ShowInterstitialAd();
    Frames(1);
    facade->ShowInterstitialAd();
    Frames(1);
    ASSERT_GE(RunUntil([&] { return manager->_interstitialAd != nullptr; }, 30), 0);
    // This shared pointer keeps the first ad object alive after the manager lets go of it, so
    // CanShowAd can still be asked and the two addresses cannot coincide through reuse.
    std::shared_ptr<InterstitialAd> first = manager->_interstitialAd;
    Frames(1);
    std::shared_ptr<InterstitialAd> last = manager->_interstitialAd;
    ASSERT_TRUE(last);
    EXPECT_NE(first, last);
    EXPECT_FALSE(first->CanShowAd()) << "the earlier answer is destroyed";
    EXPECT_TRUE(last->CanShowAd());
}

TEST_F(AdmobManagerFullScreenTest, SwitchingToProductionUnitsAppliesFromTheNextLoad) {
    facade->useTestAds = false;
    facade->adMobInterstitialId = "local/production-interstitial";
    facade->adMobRewardId = "local/production-rewarded";
    manager->LoadInterstitialAd();
    manager->LoadRewardAd();
    // Both loads are recorded in call order with no frame in between, so the interstitial is
    // second from the end and the rewarded ad last.
    EXPECT_EQ(net->requests()[net->requests().size() - 2].unitId, "local/production-interstitial");
    EXPECT_EQ(net->requests().back().unitId, "local/production-rewarded");
    facade->useTestAds = true;
    manager->LoadInterstitialAd();
    EXPECT_EQ(net->requests().back().unitId, AdController::kTestInterstitial);
}

// A resume tries to show an app-open ad even when none was ever loaded, and the miss is logged
// once. The facade's request then gets the usual answer time, so a count of 0 means no load was
// sent.
TEST_F(AdmobManagerFullScreenTest, ResumingShowsNoAppOpenAdWhenNoneIsLoaded) {
    LogCapture log;
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "App open ad is not ready yet."), 1);
    EXPECT_FALSE(net->IsShowingFullScreen());
    facade->RequestAppOpen();
    Frames(kLatency + 2);
    EXPECT_EQ(net->RequestCount(AdFormat::AppOpen), 0) << "app-open loading is off unless asked for";
}

class AdmobManagerAppOpenTest : public AdmobManagerFullScreenTest {
protected:
    void SetUp() override {
        AdmobManagerFullScreenTest::SetUp();
        // Both lines must come before RequestAppOpen: with loading off no request is sent, and a
        // load time taken from the real clock could not be compared with the test's. The replaced
        // clock stands still until a test moves it.
        manager->appOpenLoading = true;
        manager->now = [this] { return clock; };
        facade->RequestAppOpen();
        Frames(kLatency + 2);
        ASSERT_TRUE(manager->_appOpenAd);
    }
    AdmobManager::Clock::time_point clock = AdmobManager::Clock::now();
};

TEST_F(AdmobManagerAppOpenTest, ResumeShowsTheLoadedAppOpenAd) {
    engine().SendApplicationPause(false);
    EXPECT_FALSE(net->IsShowingFullScreen()) << "posted";
    Frames(1);
    ASSERT_TRUE(net->IsShowingFullScreen());
    EXPECT_EQ(net->showingFullScreen()->format(), AdFormat::AppOpen);
}

TEST_F(AdmobManagerAppOpenTest, AnAppOpenAdOlderThanFourHoursIsNotShown) {
    // The clock moves by exactly four hours from the load, so the limit itself already counts as
    // expired. An expired ad logs the same error as a missing one.
    clock += std::chrono::hours(4);
    LogCapture log;
    engine().SendApplicationPause(false);
    Frames(2);
    EXPECT_FALSE(net->IsShowingFullScreen());
    EXPECT_EQ(log.Count(LogLevel::Error, "App open ad is not ready yet."), 1);
}

TEST_F(AdmobManagerAppOpenTest, ResumeRightAfterAnInterstitialClosedShowsNothing) {
    facade->ShowInterstitialAd();
    Frames(1);
    Seconds(1.1f);
    // Closing resumes the app the ad covered; the flag still holds the app-open ad back.
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    Frames(3);
    EXPECT_FALSE(net->IsShowingFullScreen());
    Seconds(1.0f);
    engine().SendApplicationPause(false);
    Frames(2);
    EXPECT_FALSE(net->IsShowingFullScreen()) << "1 s after the close";
    // With the 1.0 s before, this puts the next resume about 2.2 s after the close, past the 2 s
    // at which the interstitial's flag clears.
    Seconds(1.2f);
    engine().SendApplicationPause(false);
    Frames(2);
    ASSERT_TRUE(net->IsShowingFullScreen()) << "over 2 s after the close";
    EXPECT_EQ(net->showingFullScreen()->format(), AdFormat::AppOpen);
}

// A full-screen ad is up either way, so the format is what tells whether the rewarded video is
// still the one showing after the resume.
TEST_F(AdmobManagerAppOpenTest, ResumeDuringARewardedVideoShowsNothing) {
    facade->ShowRewardAd(1);
    engine().SendApplicationPause(false);
    Frames(2);
    ASSERT_TRUE(net->IsShowingFullScreen());
    EXPECT_EQ(net->showingFullScreen()->format(), AdFormat::Rewarded);
}

TEST_F(AdmobManagerFullScreenTest, RewardedInterstitialOnlyLogsItsRewardAndIsNotReloaded) {
    LogCapture log;
    facade->ShowRewardedInterstitialAd();
    EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded interstitial ad is not ready yet."), 1);
    facade->LoadRewardedInterstitialAd();
    Frames(kLatency + 1);
    ASSERT_TRUE(manager->_rewardedInterstitialAd);
    // Type 1 would be worth 1000 coins if this reward went through the payment used for rewarded
    // videos, so the balance of 0 below shows that it does not.
    facade->rewardType = 1;
    facade->ShowRewardedInterstitialAd();
    ASSERT_TRUE(net->IsShowingFullScreen());
    EXPECT_EQ(net->showingFullScreen()->format(), AdFormat::RewardedInterstitial);
    net->settings.rewardedInterstitialSeconds = 10.0f;
    Seconds(10.5f);
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded interstitial ad rewarded the user"), 1);
    EXPECT_EQ(coins(), 0) << "it pays nothing in the game";
    const int loads = net->RequestCount(AdFormat::RewardedInterstitial);
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    // Six seconds outlast both reload delays of the other formats, 1 s after a close and 5 s after
    // a failed open, so an unchanged count means no reload was waiting.
    Seconds(6.0f);
    EXPECT_EQ(net->RequestCount(AdFormat::RewardedInterstitial), loads);
    EXPECT_FALSE(manager->isRewardAdIsShowing);
    EXPECT_FALSE(manager->isInterstitialIsShowing);
}

// A screen asking for an interstitial twice in quick succession before the first load has answered:
// neither shows, each asks for a load, nothing is left flagged as showing, and once a load answers the
// next request shows the ad.
TEST_F(AdServicesFixture, TwoQuickInterstitialShowsBeforeAnyLoadShowNothingAndLoadAgain) {
    PlayerPrefs::SetInt(LocalAdNetwork::kConsentChoiceKey, 1);
    net->settings.latencyFrames = 30;  // the start's loads are still out
    // The latency has to be set before this call, because the services send their first loads as
    // part of their own start.
    CreateAdServices();
    Frames(1);
    manager = Adsetup2023::AdmobManager::instance;
    facade = AdController::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(facade, nullptr);
    ASSERT_FALSE(manager->isInterstitialAdLoaded());
    LogCapture log;
    const int loadsBefore = net->RequestCount(AdFormat::Interstitial);
    facade->ShowInterstitialAd();
    facade->ShowInterstitialAd();
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Interstitial ad is not ready yet.") +
                  log.Count(LogLevel::Info, "Interstitial ad is not ready yet."),
              2);
    EXPECT_FALSE(net->IsShowingFullScreen());
    EXPECT_FALSE(manager->isInterstitialIsShowing);
    EXPECT_GE(net->RequestCount(AdFormat::Interstitial), loadsBefore + 2) << "each miss starts a load";
    ASSERT_GE(RunUntil([&] { return manager->isInterstitialAdLoaded(); }, 120), 0);
    facade->ShowInterstitialAd();
    Frames(1);
    EXPECT_TRUE(net->IsShowingFullScreen());
    EXPECT_TRUE(manager->isInterstitialIsShowing);
}
