// The local ad network as an app sees it: asynchronous answers, fill and errors, full-screen ads with
// their close control and reward, and banner views at their sizes and places.
#include <atomic>
#include <optional>
#include <thread>

#include "platform/services/AdNetworkFixture.h"
#include "platform/services/ads/LocalAdObjects.h"
#include "platform/services/ads/LocalFullScreenAdView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kUnit = "local-test/unit";

// Keeps what a load callback delivered. It must outlive the load, because the callback made by
// Into writes to it through a reference.
template <class T>
struct LoadResult {
    std::shared_ptr<T> ad;
    std::optional<AdError> error;
    bool arrived = false;
    // The thread the callback ran on, to be compared with the test's own thread.
    std::thread::id thread;
};

// Builds a callback that stores its arguments in `r` and sets `arrived` last, so a poll that sees
// the flag also finds the other fields filled. The flag is a plain bool, so use this with
// main-thread events switched on; the worker-thread test keeps its own atomic flag instead.
template <class T>
AdLoadCallback<T> Into(LoadResult<T>& r) {
    return [&r](std::shared_ptr<T> ad, std::optional<AdError> error) {
        r.ad = std::move(ad);
        r.error = std::move(error);
        r.thread = std::this_thread::get_id();
        r.arrived = true;
    };
}

// Records each pause message in order, so a test can tell a missing, repeated or swapped pause and
// resume apart.
struct PauseProbe : Behaviour {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

}  // namespace

class LocalAdNetworkTest : public AdNetworkFixture {
protected:
    // Runs frames until the load is answered and returns the ad, or null if the load failed, which
    // is why callers assert on the result. The callback writes to a local, so the wait has to
    // happen here and not in the caller. Switch main-thread events on before calling.
    std::shared_ptr<InterstitialAd> LoadedInterstitial() {
        LoadResult<InterstitialAd> r;
        net->LoadInterstitial(kUnit, {}, Into(r));
        EXPECT_GE(RunUntil([&] { return r.arrived; }), 0);
        return r.ad;
    }
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        LoadResult<RewardedAd> r;
        net->LoadRewarded(kUnit, {}, Into(r));
        EXPECT_GE(RunUntil([&] { return r.arrived; }), 0);
        return r.ad;
    }
};

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheLatencyOnTheMainThreadWhenAsked) {
    net->SetRaiseAdEventsOnMainThread(true);
    Frames(1);
    LoadResult<InterstitialAd> r;
    net->LoadInterstitial(kUnit, {}, Into(r));
    // With a latency of 3, two frames must leave the request open and the third must answer it.
    Frames(kLatency - 1);
    EXPECT_FALSE(r.arrived) << "answers take the latency";
    Frames(1);
    ASSERT_TRUE(r.arrived);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    ASSERT_TRUE(r.ad);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.ad->CanShowAd());
    EXPECT_EQ(r.ad->format(), AdFormat::Interstitial);
    EXPECT_FALSE(r.ad->GetResponseInfo().responseId.empty());
}

TEST_F(LocalAdNetworkTest, WithoutMainThreadEventsLoadsAnswerOnTheWorker) {
    net->SetRaiseAdEventsOnMainThread(false);
    // Written on the worker and read here, hence atomic. The callback stores `thread` before it
    // sets this flag, so once the flag is seen as true the plain `thread` value can be read as
    // well.
    std::atomic<bool> arrived{false};
    std::thread::id thread;
    net->LoadRewarded(kUnit, {}, [&](std::shared_ptr<RewardedAd>, std::optional<AdError>) {
        thread = std::this_thread::get_id();
        arrived = true;
    });
    Frames(kLatency);  // the frame the answer is due waits for the worker to have given it
    ASSERT_TRUE(arrived);
    EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(LocalAdNetworkTest, WorkPostedToTheMainThreadRunsInTheNextFrame) {
    std::vector<int64_t> ranAt;
    // If this is posted in frame 10, the outer job runs in frame 11 and the inner one in frame 12.
    // A queue that kept draining jobs added during the drain would run both in frame 11, and a job
    // that reposts itself would never let the frame end.
    net->mainThread().Post([&] {
        ranAt.push_back(Time::frameCount);
        net->mainThread().Post([&] { ranAt.push_back(Time::frameCount); });
    });
    // Still the frame of the post, as no frame has run in between.
    const int64_t postedAt = Time::frameCount;
    EXPECT_TRUE(ranAt.empty());
    Frames(2);
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_EQ(ranAt[0], postedAt + 1);
    EXPECT_EQ(ranAt[1], postedAt + 2) << "work posted by posted work waits a frame";
}

struct FillCase {
    AdFormat format;
    // Only 1 and 0 are used, so the outcome does not depend on the random sequence.
    float fillRate;
    bool expectAd;
};

// The base fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LocalAdNetworkFill : public LocalAdNetworkTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(LocalAdNetworkFill, FillRateDecidesBetweenAnAdAndNoFill) {
    const FillCase c = GetParam();
    net->SetRaiseAdEventsOnMainThread(true);
    net->settings.fillRate = c.fillRate;
    bool arrived = false, gotAd = false;
    std::optional<AdError> error;
    // Brings the differently typed callbacks down to one shape: whether an ad came, and the error
    // if there was one. The generic lambdas below only compare their pointer with null, so one set
    // of expectations serves all formats.
    auto done = [&](bool ad, const std::optional<AdError>& e) {
        arrived = true;
        gotAd = ad;
        if (e) error.emplace(*e);
    };
    switch (c.format) {
        case AdFormat::Interstitial:
            net->LoadInterstitial(kUnit, {}, [&](auto ad, auto e) { done(ad != nullptr, e); });
            break;
        case AdFormat::Rewarded:
            net->LoadRewarded(kUnit, {}, [&](auto ad, auto e) { done(ad != nullptr, e); });
            break;
        case AdFormat::RewardedInterstitial:
            net->LoadRewardedInterstitial(kUnit, {}, [&](auto ad, auto e) { done(ad != nullptr, e); });
            break;
        case AdFormat::AppOpen:
            net->LoadAppOpen(kUnit, {}, [&](auto ad, auto e) { done(ad != nullptr, e); });
            break;
        // A banner reports through events on its view and not through a load callback, so the
        // handlers are attached before LoadAd.
        case AdFormat::Banner: {
            auto view = net->CreateBannerView(kUnit, AdSize::Banner(), AdPosition::Top);
            view->OnBannerAdLoaded += [&] {
                arrived = true;
                gotAd = true;
            };
            view->OnBannerAdLoadFailed += [&](const AdError& e) {
                arrived = true;
                error.emplace(e);
            };
            view->LoadAd({});
            // The view is local to this case, so the wait happens here while it is still held. The
            // shared wait after the switch then finds `arrived` already set and returns 0 at once.
            ASSERT_GE(RunUntil([&] { return arrived; }), 0);
            // The view is listed among the network's banners whether or not its ad was filled.
            EXPECT_EQ(net->banners().size(), 1u);
            break;
        }
    }
    ASSERT_GE(RunUntil([&] { return arrived; }), 0);
    EXPECT_EQ(gotAd, c.expectAd);
    // An ad and an error exclude each other, and one of the two must come.
    EXPECT_EQ(error.has_value(), !c.expectAd);
    if (error) {
        EXPECT_EQ(error->code, AdErrorCode::NoFill);
    }
    // Unfilled requests count too, so the expected number is 1 in both kinds of case.
    EXPECT_EQ(net->RequestCount(c.format), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, LocalAdNetworkFill, ::testing::Values(
    //       format                          fill  ad
    FillCase{AdFormat::Interstitial,         1.0f, true},
    FillCase{AdFormat::Interstitial,         0.0f, false},
    FillCase{AdFormat::Rewarded,             1.0f, true},
    FillCase{AdFormat::Rewarded,             0.0f, false},
    FillCase{AdFormat::RewardedInterstitial, 1.0f, true},
    FillCase{AdFormat::RewardedInterstitial, 0.0f, false},
    FillCase{AdFormat::AppOpen,              1.0f, true},
    FillCase{AdFormat::AppOpen,              0.0f, false},
    FillCase{AdFormat::Banner,               1.0f, true},
    FillCase{AdFormat::Banner,               0.0f, false}));
// clang-format on

TEST_F(LocalAdNetworkTest, InjectedErrorsHitOnlyTheirFormatAndAnEmptyUnitIsRefused) {
    net->SetRaiseAdEventsOnMainThread(true);
    // Bound to the rewarded format. The interstitial requested first must neither fail nor use the
    // error up, so it is still waiting for the first rewarded load; the second rewarded load then
    // succeeds.
    net->FailNextLoad(AdError{AdErrorCode::NetworkError, "offline"}, AdFormat::Rewarded);
    LoadResult<InterstitialAd> inter;
    LoadResult<RewardedAd> first, second;
    LoadResult<InterstitialAd> empty;
    net->LoadInterstitial(kUnit, {}, Into(inter));
    net->LoadRewarded(kUnit, {}, Into(first));
    net->LoadRewarded(kUnit, {}, Into(second));
    net->LoadInterstitial("", {}, Into(empty));
    // All four are waited for together, since each callback holds a reference to a local of this
    // test.
    ASSERT_GE(RunUntil([&] { return inter.arrived && first.arrived && second.arrived && empty.arrived; }), 0);
    EXPECT_TRUE(inter.ad);
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->code, AdErrorCode::NetworkError);
    EXPECT_EQ(first.error->message, "offline");
    EXPECT_TRUE(second.ad) << "an injected error is used once";
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->code, AdErrorCode::InvalidRequest);
}

TEST_F(LocalAdNetworkTest, TheSameSeedFillsTheSameRequests) {
    // Runs 24 loads on a newly built platform and returns 1 for each ad and 0 for each miss, in
    // the order of the answers. Rebuilding starts the fill sequence over; two rounds on one
    // platform would continue it and could differ.
    auto outcomes = [&] {
        // The assignment below would build the new platform before freeing the old one, so the old
        // one is released first to keep two from existing together.
        platform.reset();
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        // The pointer taken in SetUp belonged to the platform just destroyed, and its settings
        // went with it, so both are set up again.
        net = &AdsModule::Get()->network();
        net->settings.fillRate = 0.5f;
        net->settings.latencyFrames = 1;
        net->SetRaiseAdEventsOnMainThread(true);
        std::vector<int> got;
        for (int i = 0; i < 24; ++i)
            net->LoadInterstitial(kUnit, {}, [&](auto ad, auto) { got.push_back(ad ? 1 : 0); });
        // The result is not checked here; a wait that ran out shows up as a wrong size below.
        RunUntil([&] { return got.size() == 24; });
        return got;
    };
    auto a = outcomes(), b = outcomes();
    ASSERT_EQ(a.size(), 24u);
    EXPECT_EQ(a, b);
    // Both outcomes must occur, because two runs of nothing but ads, or nothing but misses, would
    // be equal without showing that the sequence repeats.
    EXPECT_GT(std::count(a.begin(), a.end(), 1), 0);
    EXPECT_GT(std::count(a.begin(), a.end(), 0), 0) << "half the requests go unfilled";
}

TEST_F(LocalAdNetworkTest, InitializationReportsItsAdaptersOrNothingWhenItFails) {
    net->SetRaiseAdEventsOnMainThread(true);
    // The outer optional says whether the callback has run, the inner one whether initialization
    // succeeded. With a single level, a failed initialization would look like an answer that is
    // still to come.
    std::optional<std::optional<InitializationStatus>> answer;
    net->Initialize([&](std::optional<InitializationStatus> s) { answer = s; });
    ASSERT_GE(RunUntil([&] { return answer.has_value(); }), 0);
    ASSERT_TRUE(answer->has_value());
    ASSERT_FALSE((*answer)->adapters.empty());
    for (const auto& [name, status] : (*answer)->adapters)
        EXPECT_EQ(status.state, AdapterStatus::State::Ready) << name;

    net->settings.failInitialization = true;
    // Empties the outer level, otherwise the wait below would end at once on the first answer.
    answer.reset();
    net->Initialize([&](std::optional<InitializationStatus> s) { answer = s; });
    ASSERT_GE(RunUntil([&] { return answer.has_value(); }), 0);
    EXPECT_FALSE(answer->has_value());
}

TEST_F(LocalAdNetworkTest, InterstitialCoversTheScreenAndClosesOnlyOnceItsTimeIsUp) {
    net->SetRaiseAdEventsOnMainThread(true);
    net->settings.interstitialSeconds = 1.0f;
    auto ad = LoadedInterstitial();
    ASSERT_TRUE(ad);
    int opened = 0, closed = 0, impressions = 0;
    ad->OnAdFullScreenContentOpened += [&] { ++opened; };
    ad->OnAdFullScreenContentClosed += [&] { ++closed; };
    ad->OnAdImpressionRecorded += [&] { ++impressions; };
    ad->Show();
    // No frame has run since Show, so opening and impression are both reported inside the call.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(impressions, 1);
    EXPECT_FALSE(ad->CanShowAd()) << "a full-screen ad is shown once";
    Frames(2);
    ASSERT_NE(GameObject::Find("AdFullScreen"), nullptr);
    // Tap returns false when it cannot find its target, which is how the missing control is
    // detected.
    EXPECT_FALSE(input().Tap("AdCloseButton")) << "no close control before the time is up";
    auto* countdown = GameObject::Find("AdCountdown")->GetComponent<Text>();
    // Two frames have passed, so a little less than a second is left, yet the label still reads 1
    // s and not 0.
    EXPECT_EQ(countdown->text, "Close in 1 s");
    // Together with the two frames above this goes past the 1 s limit, so the close control is
    // there by now.
    Seconds(1.0f);
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(net->IsShowingFullScreen());
    EXPECT_EQ(GameObject::Find("AdFullScreen"), nullptr);
}

// Follows two ads of 2 s each: one watched past its end and one left halfway.
TEST_F(LocalAdNetworkTest, RewardedGrantsItsRewardOnlyWhenWatchedToTheEnd) {
    net->SetRaiseAdEventsOnMainThread(true);
    net->settings.rewardedSeconds = 2.0f;
    auto watched = LoadedRewarded();
    ASSERT_TRUE(watched);
    int rewards = 0, closed = 0;
    watched->OnAdFullScreenContentClosed += [&] { ++closed; };
    watched->Show([&](AdReward r) {
        ++rewards;
        EXPECT_GT(r.amount, 0);
    });
    Seconds(1.0f);
    EXPECT_EQ(rewards, 0);
    // Brings the total to 2.1 s, just past the end; at 1.0 s nothing had been granted.
    Seconds(1.1f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(GameObject::Find("AdCountdown")->GetComponent<Text>()->text, "Reward granted");
    // At 3.1 s the ad is still open, so a reward tied to 'time is over' in each frame would be
    // granted again here.
    Seconds(1.0f);
    EXPECT_EQ(rewards, 1) << "granted once";
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    Frames(1);
    EXPECT_EQ(closed, 1);

    auto left = LoadedRewarded();
    ASSERT_TRUE(left);
    int leftRewards = 0, leftClosed = 0;
    left->OnAdFullScreenContentClosed += [&] { ++leftClosed; };
    left->Show([&](AdReward) { ++leftRewards; });
    Seconds(1.0f);
    // Unlike the interstitial, which has no close control until its time is up, this ad offers one
    // after 1 of its 2 seconds.
    ASSERT_TRUE(input().Tap("AdCloseButton")) << "a rewarded ad can be left early";
    // Runs well past the 2 s mark, so a timer that outlived the closed ad would grant its reward
    // within this stretch.
    Seconds(3.0f);
    EXPECT_EQ(leftClosed, 1);
    EXPECT_EQ(leftRewards, 0) << "leaving early forfeits the reward";
}

TEST_F(LocalAdNetworkTest, FullScreenAdPlaysOnWhileTheGameIsPaused) {
    net->SetRaiseAdEventsOnMainThread(true);
    net->settings.rewardedSeconds = 1.0f;
    auto ad = LoadedRewarded();
    ASSERT_TRUE(ad);
    int rewards = 0;
    // Stops scaled game time, as a paused game does. The ad must count unscaled time, or its 1 s
    // would never pass during the 1.2 s below.
    Time::timeScale = 0.0f;
    ad->Show([&](AdReward) { ++rewards; });
    Seconds(1.2f);
    // The scale is global state, so it is put back before anything else depends on it.
    Time::timeScale = 1.0f;
    EXPECT_EQ(rewards, 1);
}

// The failures are collected in one list for three ads, so the order of the Show calls decides
// which code is expected at which index. The first Show succeeds and adds nothing.
TEST_F(LocalAdNetworkTest, ShowFailsForAUsedAnExpiredOrACoveredAdAndOnInjection) {
    net->SetRaiseAdEventsOnMainThread(true);
    auto first = LoadedInterstitial();
    auto second = LoadedInterstitial();
    auto third = LoadedInterstitial();
    ASSERT_TRUE(first && second && third);
    std::vector<AdErrorCode> failures;
    // Raw pointers are enough here, as the three shared pointers above hold the ads for the whole
    // test.
    for (auto* ad : {first.get(), second.get(), third.get()})
        ad->OnAdFullScreenContentFailed += [&](AdError e) { failures.push_back(e.code); };
    first->Show();
    second->Show();  // the first still covers the screen
    // Frees the screen, so the next failure comes from the ad having been used and not from
    // another ad covering it.
    net->CloseFullScreen();
    first->Show();
    // Set only now, since it applies to the next Show and would otherwise hit one of the earlier
    // calls.
    net->FailNextShow(AdError{AdErrorCode::InternalError, "renderer gone"});
    third->Show();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0], AdErrorCode::AnotherAdShowing);
    EXPECT_EQ(failures[1], AdErrorCode::AdAlreadyUsed);
    EXPECT_EQ(failures[2], AdErrorCode::InternalError);
    EXPECT_FALSE(net->IsShowingFullScreen());
    EXPECT_TRUE(second->CanShowAd()) << "a show that never opened leaves the ad usable";

    // Changed after the other three ads are done with, so that their checks do not depend on the
    // short lifetime. The ad loaded next is 1.5 s old when it is checked.
    net->settings.fullScreenExpirySeconds = 1.0;
    auto stale = LoadedInterstitial();
    ASSERT_TRUE(stale);
    Seconds(1.5f);
    EXPECT_FALSE(stale->CanShowAd());
    // Left empty if no failure is reported. An empty optional never equals a code, so the
    // comparison below also catches a missing event.
    std::optional<AdErrorCode> staleError;
    stale->OnAdFullScreenContentFailed += [&](AdError e) { staleError = e.code; };
    stale->Show();
    EXPECT_EQ(staleError, AdErrorCode::AdExpired);
}

TEST_F(LocalAdNetworkTest, FullScreenAdPausesTheAppUntilItCloses) {
    net->SetRaiseAdEventsOnMainThread(true);
    // With no waiting time the close is not held back by the countdown.
    net->settings.interstitialSeconds = 0.0f;
    // Has to exist before Show, because the pause message is sent during that call.
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    auto ad = LoadedInterstitial();
    ASSERT_TRUE(ad);
    ad->Show();
    EXPECT_EQ(probe->calls, std::vector<bool>{true});
    Frames(1);
    net->CloseFullScreen();
    // The resume is sent inside CloseFullScreen, with no frame in between. The extra parentheses
    // are needed because the preprocessor would split the macro's arguments at the comma between
    // the braces.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

TEST_F(LocalAdNetworkTest, ADestroyedAdOnScreenStillReportsItsClose) {
    net->SetRaiseAdEventsOnMainThread(true);
    net->settings.interstitialSeconds = 0.0f;
    auto ad = LoadedInterstitial();
    ASSERT_TRUE(ad);
    int closed = 0;
    ad->OnAdFullScreenContentClosed += [&] { ++closed; };
    ad->Show();
    // Destroy comes while the ad covers the screen. Its view and close handlers must stay until
    // the user closes it, or an app that waits for the close event to continue would hang.
    ad->Destroy();
    Frames(1);
    ASSERT_TRUE(input().Tap("AdCloseButton"));
    Frames(1);
    EXPECT_EQ(closed, 1);
}

// Banners ---------------------------------------------------------------------------------------

struct BannerCase {
    // Also becomes the suffix of the test name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    AdSize size;
    AdPosition position;
    Rect pixels;  // expected screen rect at 2 px per dp on 1280×720, origin bottom-left
};

class LocalAdNetworkBanner : public LocalAdNetworkTest, public ::testing::WithParamInterface<BannerCase> {};

// Compares the drawn rectangle with the expected one in screen pixels. A standard banner of 320×50
// dp is 640×100 px at 2 px per dp; centred at the top its left edge is (1280 − 640) / 2 = 320 and
// its bottom edge 720 − 100 = 620. The adaptive banner is 54 dp or 108 px high, so it starts at
// 720 − 108 = 612.
TEST_P(LocalAdNetworkBanner, DrawsAtItsSizeAndPlace) {
    const BannerCase c = GetParam();
    auto view = net->CreateBannerView(kUnit, c.size, c.position);
    bool loaded = false;
    view->OnBannerAdLoaded += [&] { loaded = true; };
    view->LoadAd({});
    ASSERT_GE(RunUntil([&] { return loaded; }), 0);
    Frames(1);
    // The drawn object is reached through the local class; the cast gives null for another kind of
    // view, which the next check catches.
    auto* local = dynamic_cast<LocalBannerView*>(view.get());
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->root(), nullptr);
    EXPECT_TRUE(local->root()->activeInHierarchy());
    const Rect r = local->root()->GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_NEAR(r.xMin(), c.pixels.xMin(), 0.5f);
    EXPECT_NEAR(r.yMin(), c.pixels.yMin(), 0.5f);
    EXPECT_NEAR(r.width, c.pixels.width, 0.5f);
    EXPECT_NEAR(r.height, c.pixels.height, 0.5f);
    // The size the view reports must match what is drawn, since an app uses it to keep its own
    // layout clear of the banner.
    EXPECT_NEAR(view->GetWidthInPixels(), c.pixels.width, 0.5f);
    EXPECT_NEAR(view->GetHeightInPixels(), c.pixels.height, 0.5f);
    auto* badge = GameObject::Find("AdBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetComponentInChildren<Text>()->text, "Test Ad");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SizesAndPlaces, LocalAdNetworkBanner, ::testing::Values(
    //         name                    size                       position                     x    y    w     h
    BannerCase{"StandardTop",          AdSize::Banner(),          AdPosition::Top,        Rect(320, 620, 640,  100)},
    BannerCase{"MediumBottomLeft",     AdSize::MediumRectangle(), AdPosition::BottomLeft, Rect(0,   0,   600,  500)},
    BannerCase{"StandardTopRight",     AdSize::Banner(),          AdPosition::TopRight,   Rect(640, 620, 640,  100)},
    BannerCase{"StandardBottom",       AdSize::Banner(),          AdPosition::Bottom,     Rect(320, 0,   640,  100)},
    // 15 % of a 360 dp tall landscape screen is 54 dp.
    BannerCase{"AdaptiveFullWidthTop", AdSize::AnchoredAdaptive(ScreenOrientation::Landscape, AdSize::kFullWidth),
                                                                  AdPosition::Top,        Rect(0,   612, 1280, 108)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(LocalAdNetworkTest, AdaptiveHeightStaysBetweenFiftyAndNinetyDp) {
    // The adaptive height is taken from the global screen size, so the test changes that directly.
    // At 2 px per dp, 720 px are 360 dp, and 15 % of that is 54, which lies within the limits.
    Screen::width = 1280;
    Screen::height = 720;
    EXPECT_EQ(AdSize::AnchoredAdaptive(ScreenOrientation::Landscape, 640).height, 54);
    EXPECT_EQ(AdSize::AnchoredAdaptive(ScreenOrientation::Portrait, 640).height, 50);
    Screen::width = 720;
    Screen::height = 2400;  // a tall phone upright: 1200 dp high
    // 15 % of 1200 dp would be 180, so the upper limit of 90 applies.
    EXPECT_EQ(AdSize::AnchoredAdaptive(ScreenOrientation::Portrait, AdSize::kFullWidth).height, 90);
    // The screen is now taller than wide, so the current orientation is portrait and the height
    // matches the line above.
    EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth).height, 90);
    // The size is global and would otherwise carry over into whatever runs next.
    Screen::width = 1280;
    Screen::height = 720;
}

TEST_F(LocalAdNetworkTest, BannerHidesShowsAndGoesForGood) {
    auto view = net->CreateBannerView(kUnit, AdSize::Banner(), AdPosition::Top);
    int impressions = 0;
    view->OnAdImpressionRecorded += [&] { ++impressions; };
    // Hidden before any ad exists, so the wish has to be remembered until the creative arrives.
    view->Hide();
    view->LoadAd({});
    // The answer is due after 3 frames; the fourth leaves room for the view to act on it.
    Frames(kLatency + 1);
    auto* local = dynamic_cast<LocalBannerView*>(view.get());
    ASSERT_TRUE(local->loaded());
    EXPECT_FALSE(local->root()->activeSelf()) << "a hidden view stays hidden when its ad arrives";
    // A creative that loads out of sight has not been seen, so the impression waits for the first
    // Show.
    EXPECT_EQ(impressions, 0);
    view->Show();
    EXPECT_TRUE(local->root()->activeSelf());
    EXPECT_EQ(impressions, 1);
    view->Hide();
    view->Show();
    EXPECT_EQ(impressions, 1) << "one impression per creative";
    view->Destroy();
    // The drawn object is looked for only after a frame has passed since Destroy.
    Frames(1);
    EXPECT_TRUE(net->banners().empty());
    // The first view on a platform is drawn under this name. The scene-load test below finds it
    // there, so a null result here means that it is gone and not that the name is wrong.
    EXPECT_EQ(GameObject::Find("AdBannerView#1"), nullptr);
    // Neither showing nor loading may bring a destroyed view back, even after the full latency.
    view->Show();
    view->LoadAd({});
    Frames(kLatency + 1);
    EXPECT_EQ(GameObject::Find("AdBannerView#1"), nullptr) << "a destroyed view never comes back";
}

TEST_F(LocalAdNetworkTest, BannerCreativesSurviveSceneLoadsAndTapsReachThem) {
    SceneManager::RegisterScene("Other", -1, [](Scene&) { GameObject::Create("OtherRoot"); });
    auto view = net->CreateBannerView(kUnit, AdSize::Banner(), AdPosition::Bottom);
    int clicks = 0;
    view->OnAdClicked += [&] { ++clicks; };
    view->LoadAd({});
    Frames(kLatency + 1);
    SceneManager::LoadScene("Other");
    Frames(2);
    // Proves that the scene really changed; without that, finding the banner afterwards would say
    // nothing about surviving a load.
    ASSERT_NE(GameObject::Find("OtherRoot"), nullptr);
    ASSERT_NE(GameObject::Find("AdBannerView#1"), nullptr);
    // The tap goes to the banner's object, made before the scene change, and must still raise the
    // click event on the view the app holds.
    ASSERT_TRUE(input().Tap("AdBannerView#1"));
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LocalAdNetworkTest, CollapsibleBannerOpensTallAndCollapsesToItsSize) {
    auto view = net->CreateBannerView(kUnit, AdSize::Banner(), AdPosition::Bottom);
    AdRequest request;
    request.extras["collapsible"] = "bottom";
    view->LoadAd(request);
    Frames(kLatency + 1);
    ASSERT_FALSE(net->requests().empty());
    // The extras must reach the network's request log unchanged, not just affect the drawing.
    EXPECT_EQ(net->requests().back().request.extras.at("collapsible"), "bottom");
    auto* local = dynamic_cast<LocalBannerView*>(view.get());
    ASSERT_TRUE(local->expanded());
    // Opens at 500 px, which is 250 dp, and goes back to the requested 50 dp or 100 px once
    // collapsed. The reported height follows both states.
    EXPECT_NEAR(view->GetHeightInPixels(), 500.0f, 0.5f);
    ASSERT_TRUE(input().Tap("AdCollapseButton"));
    Frames(2);
    EXPECT_FALSE(local->expanded());
    EXPECT_NEAR(view->GetHeightInPixels(), 100.0f, 0.5f);
    const Rect r = local->root()->GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_NEAR(r.height, 100.0f, 0.5f);
    // The bottom edge stays at 0, so the banner shrinks downwards to its anchor instead of leaving
    // a gap below it.
    EXPECT_NEAR(r.yMin(), 0.0f, 0.5f);
    EXPECT_EQ(GameObject::Find("AdCollapseButton"), nullptr);
}

TEST_F(LocalAdNetworkTest, BannerThatGetsNoFillDrawsNothing) {
    net->settings.fillRate = 0.0f;
    auto view = net->CreateBannerView(kUnit, AdSize::Banner(), AdPosition::Top);
    std::optional<AdError> failed;
    view->OnBannerAdLoadFailed += [&](AdError e) { failed = e; };
    view->LoadAd({});
    Frames(kLatency + 1);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, AdErrorCode::NoFill);
    // The view still exists after the failure, but nothing has been drawn for it.
    EXPECT_EQ(GameObject::Find("AdBannerView#1"), nullptr);
}

TEST_F(LocalAdNetworkTest, RealTimeLatencyAnswersThroughTheNextFrameAfterTheWorker) {
    // Windowed runs wait real time on the worker; with no latency the answer comes within a few frames.
    net->settings.latencyInFrames = false;
    net->settings.latencySeconds = 0.0f;
    net->SetRaiseAdEventsOnMainThread(true);
    LoadResult<InterstitialAd> r;
    net->LoadInterstitial(kUnit, {}, Into(r));
    EXPECT_FALSE(r.arrived) << "never in the calling frame";
    // The worker runs on real time, which a count of frames does not measure, so the budget is far
    // larger than usual. At least 1 is required because 0 would mean that the answer was there
    // before any frame had run.
    ASSERT_GE(RunUntil([&] { return r.arrived; }, 100000), 1);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_TRUE(r.ad);
}
