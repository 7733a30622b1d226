// Banners through the facade: the first show creates and loads a view of the right size and place,
// later shows and hides toggle it, the adaptive banner is new each time and collapsible ones pile up.
#include "platform/services/ads/LocalAdObjects.h"
#include "platform/ui/RectTransform.h"
#include "services/AdServicesFixture.h"

namespace {

// Drives the banner calls of the facade and compares three things: the view the manager holds, the
// object it puts on screen and the request log of the local network. The fixture starts the ads
// and opens a scene first; a test then calls the facade, runs frames past the network's latency
// and looks at the result. Position and visibility come from the local view's root object, so a
// view without one gives an empty rectangle and counts as hidden.
Rect ScreenRect(const std::shared_ptr<BannerView>& view) {
    auto* local = dynamic_cast<LocalBannerView*>(view.get());
    if (!local || !local->root()) return {};
    return local->root()->GetComponent<RectTransform>()->GetWorldRect();
}
// Also accepts an empty pointer, since the cast of null stays null. An inactive parent hides the
// banner just as its own flag does.
bool Visible(const std::shared_ptr<BannerView>& view) {
    auto* local = dynamic_cast<LocalBannerView*>(view.get());
    return local && local->root() && local->root()->activeInHierarchy();
}

// Holds member pointers, so one test body can run the same steps for banners that differ in their
// methods and in the manager's field.
struct KindCase {
    const char* name;
    void (AdController::*show)();
    void (AdController::*hide)();
    std::shared_ptr<BannerView> Adsetup2023::AdmobManager::*view;
    // The 640 x 100 banner is 320 x 50 dp at this scale. Centred at the top it starts at x = (1280
    // - 640) / 2 = 320 and y = 720 - 100 = 620.
    Rect pixels;  // at 2 px per dp on 1280×720, origin bottom-left
};

}  // namespace

class AdmobManagerBannerTest : public AdServicesFixture {
protected:
    // The scene opens after the services exist. The request counts in the tests rely on it asking
    // for no banner of its own.
    void SetUp() override {
        AdServicesFixture::SetUp();
        StartAds();
        Open("Build");
    }
};

// A class of its own, so the parameters apply to the kinds test and the plain tests below keep the
// unparameterised base.
class AdmobManagerBannerKinds : public AdmobManagerBannerTest,
                                public ::testing::WithParamInterface<KindCase> {};

TEST_P(AdmobManagerBannerKinds, FirstShowLoadsThenShowAndHideToggle) {
    const KindCase c = GetParam();
    (facade->*c.hide)();  // nothing to hide yet
    (facade->*c.show)();
    Frames(1);
    // A reference to the manager's field, not a copy, so the later checks see whatever view the
    // manager holds by then.
    auto& view = manager->*c.view;
    ASSERT_TRUE(view);
    EXPECT_EQ(net->RequestCount(AdFormat::Banner), 1);
    // Three frames pass the latency of 2, so the load has been answered before the view is
    // expected on screen.
    Frames(kLatency + 1);
    ASSERT_TRUE(Visible(view));
    const Rect r = ScreenRect(view);
    EXPECT_NEAR(r.xMin(), c.pixels.xMin(), 0.5f);
    EXPECT_NEAR(r.yMin(), c.pixels.yMin(), 0.5f);
    EXPECT_NEAR(r.width, c.pixels.width, 0.5f);
    EXPECT_NEAR(r.height, c.pixels.height, 0.5f);

    (facade->*c.hide)();
    // Checked with no frame in between: hiding has to take effect at once.
    EXPECT_FALSE(Visible(view));
    (facade->*c.show)();
    Frames(1);
    EXPECT_TRUE(Visible(view));
    EXPECT_EQ(net->RequestCount(AdFormat::Banner), 1) << "a later show reuses the view";
    Open("InGame1");  // a scene that leaves the banners alone (the menu hides the medium one)
    EXPECT_TRUE(Visible(view)) << "banners stay across scene loads";
}

using M = Adsetup2023::AdmobManager;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, AdmobManagerBannerKinds, ::testing::Values(
    //       name        show                                  hide                                  view                      x    y    w    h
    KindCase{"Banner",   &AdController::ShowBannerAd,         &AdController::HideBannerAd,         &M::_bannerView,         Rect(320, 620, 640, 100)},
    KindCase{"Medium",   &AdController::ShowMediumBannerAd,   &AdController::HideMediumBannerAd,   &M::_mediumBannerView,   Rect(0,   0,   600, 500)},
    KindCase{"TopRight", &AdController::ShowTopRightBannerAd, &AdController::HideTopRightBannerAd, &M::_topRightBannerView, Rect(640, 620, 640, 100)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(AdmobManagerBannerTest, DestroyForgetsTheViewAndTheNextShowMakesANewOne) {
    facade->ShowBannerAd();
    Frames(kLatency + 2);
    // The copy keeps the old view alive after the destroy, so the comparison further down cannot
    // be fooled by a new view at a reused address.
    auto first = manager->_bannerView;
    ASSERT_TRUE(Visible(first));
    facade->DestroyBannerAd();
    EXPECT_FALSE(manager->_bannerView);
    Frames(1);
    EXPECT_FALSE(Visible(first));
    facade->DestroyBannerAd();  // nothing left to destroy
    facade->ShowBannerAd();
    Frames(kLatency + 2);
    ASSERT_TRUE(manager->_bannerView);
    EXPECT_NE(manager->_bannerView, first);
    EXPECT_TRUE(Visible(manager->_bannerView));
    // The destroyed view must also have left the network's list; otherwise there would be two.
    EXPECT_EQ(net->banners().size(), 1u);
}

TEST_F(AdmobManagerBannerTest, EachAdaptiveRequestReplacesTheLastAtFullWidth) {
    facade->LoadAdaptiveBannerAd();
    Frames(kLatency + 1);
    auto first = manager->_adaptiveBannerView;
    ASSERT_TRUE(Visible(first));
    facade->LoadAdaptiveBannerAd();
    Frames(kLatency + 1);
    auto second = manager->_adaptiveBannerView;
    ASSERT_TRUE(Visible(second));
    EXPECT_NE(first, second);
    EXPECT_FALSE(Visible(first));
    // The replaced banner is gone from the network, not merely hidden.
    EXPECT_EQ(net->banners().size(), 1u);
    const Rect r = ScreenRect(second);
    // Full width means from 0 to 1280, with the top edge at 720. The height is left unchecked
    // because an adaptive banner chooses its own.
    EXPECT_NEAR(r.xMin(), 0.0f, 0.5f);
    EXPECT_NEAR(r.width, 1280.0f, 0.5f);
    EXPECT_NEAR(r.yMax(), 720.0f, 0.5f);
    EXPECT_EQ(second->size().kind, AdSize::Kind::AnchoredAdaptive);
    facade->HideAdaptiveBannerAd();
    EXPECT_FALSE(Visible(second));
    facade->DestroyAdaptiveBannerAd();
    EXPECT_FALSE(manager->_adaptiveBannerView);
}

TEST_F(AdmobManagerBannerTest, TwoCollapsibleLoadsShowTwoBannersAtTheBottom) {
    facade->LoadCollapsibleBannerAd();
    facade->LoadCollapsibleBannerAd();
    Frames(kLatency + 1);
    // Read from the network's list, where both banners can be found at the same time.
    auto views = net->banners();
    ASSERT_EQ(views.size(), 2u);
    for (const auto& v : views) {
        EXPECT_TRUE(Visible(v));
        EXPECT_EQ(v->position(), AdPosition::Bottom);
        EXPECT_NEAR(ScreenRect(v).yMin(), 0.0f, 0.5f);
    }
    // Counts the requests marked as collapsible at the bottom. The key is looked for first because
    // at() throws when it is missing.
    int collapsibleRequests = 0;
    for (const auto& r : net->requests())
        if (r.format == AdFormat::Banner && r.request.extras.count("collapsible") &&
            r.request.extras.at("collapsible") == "bottom")
            ++collapsibleRequests;
    EXPECT_EQ(collapsibleRequests, 2);
}

TEST_F(AdmobManagerBannerTest, ResultScreenShowsTheMediumBannerAndHidesTheAdaptiveOne) {
    facade->LoadAdaptiveBannerAd();
    Frames(kLatency + 1);
    ASSERT_TRUE(Visible(manager->_adaptiveBannerView));
    // The test never asks for the medium banner; opening the result screen has to bring it up and
    // hide the adaptive one.
    Open("LevelFailed");
    Frames(kLatency + 1);
    EXPECT_FALSE(Visible(manager->_adaptiveBannerView));
    ASSERT_TRUE(manager->_mediumBannerView);
    EXPECT_TRUE(Visible(manager->_mediumBannerView));
}
