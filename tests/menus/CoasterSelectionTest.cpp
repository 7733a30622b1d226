// Coaster selection: the first visit, prices and bars, browsing, buying, the video rewards and continue.
#include <gtest/gtest.h>

#include <array>

#include "menus/LoadCurrentCart.h"
#include "menus/SelectionFixture.h"

namespace {

// Tests open the screen themselves and not through SetUp, so they can first write the coins, locks
// and theme that the screen is to find.
class CoasterSelectionTest : public SelectionFixture {
protected:
    // A failed assertion in a helper ends only the helper, so the calling test would still go on
    // after it.
    void OpenScreen() {
        Open("CoasterSelection");
        ASSERT_NE(Screen(), nullptr);
    }
    // Presses the next arrow until coaster k is on display (from coaster 1).
    void BrowseTo(int k) {
        // Takes k - 1 presses, so coaster 3 needs two and coaster 1 none. The assertion catches a
        // press that was swallowed while the arrows were resting.
        for (int i = 1; i < k; ++i) Arrow("nextBtn");
        ASSERT_EQ(Screen()->continueIndx, k);
    }
    // Coasters are numbered from 1 and the list from 0. The cart must exist, since the entry is
    // used without a check.
    LoadCurrentCart* CartOf(int k) const {
        return Screen()->allCarts[k - 1]->GetComponent<LoadCurrentCart>();
    }
};

TEST_F(CoasterSelectionTest, FirstVisitShowsTheOwnedFirstCoaster) {
    // Stored as locked on purpose: opening the screen must itself hand over the first coaster.
    PlayerPrefs::SetString(PrefKeys::coaster1, "lock");
    OpenScreen();
    MarlowindCoasterSlection* s = Screen();
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::coaster1), "unlock");
    EXPECT_EQ(s->continueIndx, 1);
    // costindex counts from 0 while continueIndx and currentCoaster count from 1, so the first
    // coaster is 0 here and 1 in the other two.
    EXPECT_EQ(s->costindex, 0);
    EXPECT_EQ(s->currentCoaster, 1);
    EXPECT_EQ(Price(), "");
    EXPECT_EQ(s->totalCoinsTxt->text, "0");
    EXPECT_NEAR(s->speed->fillAmount(), 0.2f, 1e-5f);
    EXPECT_NEAR(s->grip->fillAmount(), 0.24f, 1e-5f);
    EXPECT_NEAR(s->accelerator->fillAmount(), 0.26f, 1e-5f);
    EXPECT_EQ(s->speedtext->text, "62.5");
    EXPECT_EQ(s->griptext->text, "0.23");
    EXPECT_EQ(s->accetext->text, "10");
    EXPECT_FALSE(Shown(s->buyBtn));
    EXPECT_TRUE(Shown(s->continueBtn));
    EXPECT_FALSE(Shown(s->watchVideoToUnlockBtn));
    EXPECT_FALSE(Shown(s->watchVideoObj));
    // Exactly one model may be visible, so the hidden ones are checked too.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(s->allCarts[k - 1]->activeSelf(), k == 1) << k;
    EXPECT_FALSE(s->allCoasterLocks[0]->activeSelf());
    for (int k = 2; k <= 5; ++k) EXPECT_TRUE(s->allCoasterLocks[k - 1]->activeSelf()) << k;
}

struct BarCase {
    int k;
    float speed, grip, accel;
    const char *speedText, *gripText, *accelText;
};
class CoasterBars : public CoasterSelectionTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(CoasterBars, BarsAndTextsFollowTheCoasterOnDisplay) {
    const BarCase c = GetParam();
    OpenScreen();
    // Sets the number directly and leaves the arrows out, so the screen must pick up the change by
    // itself in the next frame.
    Screen()->continueIndx = c.k;
    Frames(1);
    EXPECT_NEAR(Screen()->speed->fillAmount(), c.speed, 1e-5f);
    EXPECT_NEAR(Screen()->grip->fillAmount(), c.grip, 1e-5f);
    EXPECT_NEAR(Screen()->accelerator->fillAmount(), c.accel, 1e-5f);
    EXPECT_EQ(Screen()->speedtext->text, c.speedText);
    EXPECT_EQ(Screen()->griptext->text, c.gripText);
    EXPECT_EQ(Screen()->accetext->text, c.accelText);
}

// Each coaster adds 0.1 to each bar, and the texts are multiples of the first row. For coaster 3
// that gives 0.2 + 2 x 0.1 = 0.4 on the speed bar, and 3 x 62.5 = 187.5 and 3 x 0.23 = 0.69 in the
// texts.
INSTANTIATE_TEST_SUITE_P(Table, CoasterBars,
                         ::testing::Values(
                             //     k  speed grip  accel  texts
                             BarCase{1, 0.2f, 0.24f, 0.26f, "62.5", "0.23", "10"},
                             BarCase{2, 0.3f, 0.34f, 0.36f, "125", "0.46", "20"},
                             BarCase{3, 0.4f, 0.44f, 0.46f, "187.5", "0.69", "30"},
                             BarCase{4, 0.5f, 0.54f, 0.56f, "250", "0.92", "40"},
                             BarCase{5, 0.6f, 0.64f, 0.66f, "312.5", "1.15", "50"}));

// One call with a coaster number, including the numbers just outside the range from 1 to 5.
struct PriceCase {
    int k;
    const char* price;  // "-" : unchanged
    int current;        // currentCoaster afterwards
};
class CoasterPrices : public CoasterSelectionTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(CoasterPrices, CheckCurrentIndxShowsTheModelAndItsPrice) {
    const PriceCase c = GetParam();
    OpenScreen();
    // A marker text tells a price that was left alone from one that was set to nothing, as happens
    // for coaster 1.
    Screen()->CoasterCostText->text = "before";
    Screen()->CheckCurrentIndx(c.k);
    EXPECT_EQ(Price(), std::string(c.price) == "-" ? "before" : c.price);
    EXPECT_EQ(Screen()->currentCoaster, c.current);
    // Numbers outside the range fall back to the first model, so 0 and 6 both show coaster 1.
    const int shown = (c.k >= 1 && c.k <= 5) ? c.k : 1;
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(Screen()->allCarts[k - 1]->activeSelf(), k == shown) << k;
}

// Coaster 2 leaves the price text as it was. The browsing table below still expects a 0 for it, so
// that text is not set by this call.
INSTANTIATE_TEST_SUITE_P(Table, CoasterPrices,
                         ::testing::Values(PriceCase{1, "", 1}, PriceCase{2, "-", 2}, PriceCase{3, "5000", 3},
                                           PriceCase{4, "12000", 4}, PriceCase{5, "25000", 5},
                                           PriceCase{0, "-", 1}, PriceCase{6, "-", 1}));

// Arrow presses from coaster 1, and what the screen shows afterwards.
struct BrowseCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::vector<const char*> arrows;
    int coaster;  // continueIndx = currentCoaster = model shown
    const char* price;
    // Exactly one of the three is true in each row: buy for a priced coaster, continue for an
    // owned one, and the video for coaster 2.
    bool buy, cont, video;
};
class CoasterBrowsing : public CoasterSelectionTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(CoasterBrowsing, ArrowsKeepModelNumberPriceAndButtonsTogether) {
    const BrowseCase& c = GetParam();
    OpenScreen();
    // The presses run one after another, and a press that was lost would leave the numbers below
    // one coaster short.
    for (const char* a : c.arrows) Arrow(a);
    MarlowindCoasterSlection* s = Screen();
    EXPECT_EQ(s->continueIndx, c.coaster);
    EXPECT_EQ(s->currentCoaster, c.coaster);
    // The cost index and the carousel count from 0, so both must stay one below the coaster
    // number. If they drifted apart, the player would see one model and pay for another.
    EXPECT_EQ(s->costindex, c.coaster - 1);
    EXPECT_EQ(Carousel()->_index, c.coaster - 1);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(s->allCarts[k - 1]->activeSelf(), k == c.coaster) << k;
    EXPECT_EQ(Price(), c.price);
    EXPECT_EQ(Shown(s->buyBtn), c.buy);
    EXPECT_EQ(Shown(s->continueBtn), c.cont);
    EXPECT_EQ(Shown(s->watchVideoToUnlockBtn), c.video);
}

// Backwards from coaster 1 the row wraps to 5 and then 4, and five steps forward go 2, 3, 4, 5 and
// back to 1. The wrap has to move the model, the number and the price together.
INSTANTIATE_TEST_SUITE_P(
    Table, CoasterBrowsing,
    ::testing::Values(
        //         name              arrows                          k  price    buy    cont   video
        BrowseCase{"Second", {"nextBtn"}, 2, "0", false, false, true},
        BrowseCase{"Third", {"nextBtn", "nextBtn"}, 3, "5000", true, false, false},
        BrowseCase{"FifthBack", {"prevBtn"}, 5, "25000", true, false, false},
        BrowseCase{"FourthBack", {"prevBtn", "prevBtn"}, 4, "12000", true, false, false},
        BrowseCase{"BackToFirst", {"nextBtn", "prevBtn"}, 1, "", false, true, false},
        BrowseCase{"AllTheWayRound",
                   {"nextBtn", "nextBtn", "nextBtn", "nextBtn", "nextBtn"},
                   1,
                   "",
                   false,
                   true,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoasterSelectionTest, AnOwnedCoasterShowsContinueWhenBrowsedTo) {
    // Index 3 in the list is coaster 4. Going back twice from coaster 1 passes 5 and stops at 4.
    PlayerPrefs::SetString(PrefKeys::coasters[3], "unlock");
    OpenScreen();
    Arrow("prevBtn");
    Arrow("prevBtn");
    EXPECT_FALSE(CartOf(4)->lockImg->activeSelf());
    EXPECT_TRUE(CartOf(5)->lockImg->activeSelf());
    EXPECT_TRUE(Shown(Screen()->continueBtn));
    EXPECT_FALSE(Shown(Screen()->buyBtn));
}

TEST_F(CoasterSelectionTest, TheArrowsRestForASecondWhileTheModelSlidesIn) {
    OpenScreen();
    // Tapped without waiting, so that the second tap below falls into the rest period.
    TapNow("nextBtn");
    GameObject* second = Screen()->allCarts[1].get();
    EXPECT_LT(second->transform()->position().z, -300.0f) << "starts far out on z";
    TapNow("nextBtn");
    EXPECT_EQ(Screen()->continueIndx, 2) << "the arrow image is off, so the tap finds no button";
    // Halfway through the rest the arrows must still be off.
    Seconds(0.5f);
    EXPECT_FALSE(Carousel()->ArrowsOn());
    // This brings the time since the first tap to about 0.85 s, just past the end of the slide.
    Seconds(0.35f);
    EXPECT_NEAR(second->transform()->position().z, 0.0f, 1e-3f) << "in place after 0.8 s";
    EXPECT_EQ(Screen()->continueIndx, 2);
    // Now about 1.05 s have passed, so the rest of one second is over and the next tap counts
    // again.
    Seconds(0.2f);
    EXPECT_TRUE(Carousel()->ArrowsOn());
    TapNow("nextBtn");
    EXPECT_EQ(Screen()->continueIndx, 3);
}

TEST_F(CoasterSelectionTest, CarouselWrapsBothWays) {
    OpenScreen();
    SelectCoster* c = Carousel();
    // Calls the carousel itself, without the buttons and their rest period. With five models, one
    // step back from index 0 gives 4, and one step on returns to 0.
    c->PreviousModel();
    EXPECT_EQ(c->_index, 4);
    c->NextModel();
    EXPECT_EQ(c->_index, 0);
}

// The coins before the purchase, whether it goes through, and the coins that must be left.
struct BuyCase {
    int coins;
    bool bought;
    int coinsAfter;
};
class CoasterBuying : public CoasterSelectionTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(CoasterBuying, BuyingTheThirdCoasterNeedsItsFullPrice) {
    const BuyCase c = GetParam();
    // Stored before the screen opens, so the screen starts out with this balance.
    PlayerPrefs::SetInt(PrefKeys::totalMoney, c.coins);
    OpenScreen();
    BrowseTo(3);
    ASSERT_TRUE(Shown(Screen()->buyBtn));
    TapNow("buyBtn");
    MarlowindCoasterSlection* s = Screen();
    // The ownership, the stored coins, the coin text, both buttons and the lock must all tell the
    // same story. A sale that changed only some of them would charge the player without giving the
    // coaster, or the other way round.
    EXPECT_EQ(MarlowindCoasterSlection::IsOwned(3), c.bought);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), c.coinsAfter);
    EXPECT_EQ(s->totalCoinsTxt->text, std::to_string(c.coinsAfter));
    EXPECT_EQ(Shown(s->continueBtn), c.bought);
    EXPECT_EQ(Shown(s->buyBtn), !c.bought);
    // Index 2 is the lock of coaster 3.
    EXPECT_EQ(s->allCoasterLocks[2]->activeSelf(), !c.bought);
    EXPECT_EQ(Shown(s->watchVideoObj), !c.bought) << "short of coins: the coins popup";
}

// The price is 5000. Having exactly that buys and leaves 0, one coin less buys nothing and costs
// nothing, and 9000 leaves 4000.
INSTANTIATE_TEST_SUITE_P(Table, CoasterBuying,
                         ::testing::Values(BuyCase{5000, true, 0}, BuyCase{4999, false, 4999},
                                           BuyCase{9000, true, 4000}));

TEST_F(CoasterSelectionTest, BuyingAnOwnedCoasterOpensTheCoinsPopupAndChargesNothing) {
    // More than the dearest coaster costs, so a shortage of coins cannot be why the purchase is
    // turned down.
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 30000);
    OpenScreen();
    // Called directly, because the buy button is hidden while an owned coaster is on display.
    Screen()->BuyCoaster();
    Frames(1);
    GameObject* panel = Screen()->watchVideoPopUp.get();
    EXPECT_TRUE(Shown(Screen()->watchVideoObj));
    // Read after a single frame, while the panel is still growing. After 0.3 s more it must have
    // reached full size.
    EXPECT_LT(panel->transform()->localScale.x, 1.0f) << "scales in from 0";
    Seconds(0.3f);
    EXPECT_NEAR(panel->transform()->localScale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(panel->transform()->localScale.y, 1.0f, 1e-4f);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 30000);
}

TEST_F(CoasterSelectionTest, TheCoinsPopupOpensFromTheCoinsAndCloses) {
    OpenScreen();
    TapNow("addCoinsBtn");
    EXPECT_TRUE(Shown(Screen()->watchVideoObj));
    // Lets the popup finish opening before a button inside it is tapped.
    Seconds(0.3f);
    TapNow("watchVideoForCoinsBtn");  // no ad facade: nothing happens
    EXPECT_TRUE(Shown(Screen()->watchVideoObj));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 0);
    TapNow("closeCoinsBtn");
    EXPECT_FALSE(Shown(Screen()->watchVideoObj));
}

// A facade that "plays" the video and pays as the reward callbacks do.
class CoasterRewardTest : public CoasterSelectionTest {
protected:
    void SetUp() override {
        CoasterSelectionTest::SetUp();
        GameObject* ads = GameObject::Create("Ads");
        // Opening the screen loads a scene, which would destroy an ordinary object, so the facade
        // is marked to survive the load.
        DontDestroyOnLoad(ads);
        fake = ads->AddComponent<FakeAdController>();
    }
    // Belongs to the Ads object as its component, so the fixture does not delete it.
    FakeAdController* fake = nullptr;
};

TEST_F(CoasterRewardTest, AWatchedCoinsVideoPaysAndClosesThePopup) {
    // Stands in for the reward callback: it adds the coins to the preferences first and then tells
    // the screen, which reads the new total.
    fake->onReward = [](int type) {
        ASSERT_EQ(type, 1);
        PlayerPrefs::SetInt(PrefKeys::totalMoney, PlayerPrefs::GetInt(PrefKeys::totalMoney) + 1000);
        // The screen may be gone by the time a reward arrives. The coins are paid either way, and
        // only the update of the display is skipped.
        if (MarlowindCoasterSlection* s = MarlowindCoasterSlection::_instance)
            s->OnWatchVideoForCoinsSuccess();
    };
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 250);
    OpenScreen();
    // Opening the screen must make these as its first two calls, in this order.
    EXPECT_EQ(fake->calls[0], "HideMediumBannerAd");
    EXPECT_EQ(fake->calls[1], "ShowBannerAd");
    TapNow("addCoinsBtn");
    Seconds(0.3f);
    TapNow("watchVideoForCoinsBtn");
    EXPECT_EQ(fake->calls.back(), "ShowRewardAd(1)");
    // 250 coins plus the reward of 1000, checked both in the preferences and on the screen.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1250);
    EXPECT_EQ(Screen()->totalCoinsTxt->text, "1250");
    EXPECT_FALSE(Shown(Screen()->watchVideoObj));
}

TEST_F(CoasterRewardTest, TheSecondCoasterVideoUnlocksItEvenAfterBrowsingAway) {
    int asked = 0;
    // Only notes which reward was asked for and pays nothing, so the test can deliver the reward
    // later.
    fake->onReward = [&asked](int type) { asked = type; };
    OpenScreen();
    BrowseTo(2);
    TapNow("watchVideoToUnlockBtn");
    EXPECT_EQ(asked, 3);
    Arrow("nextBtn");
    ASSERT_EQ(Screen()->continueIndx, 3);
    // Coaster 3 is on display at this point, so the unlock must go to coaster 2 by name and not to
    // the coaster being shown.
    Screen()->OnWatchVideoFor2ndCoasterSuccess();  // the reward arrives late
    Frames(1);
    EXPECT_TRUE(MarlowindCoasterSlection::IsOwned(2));
    EXPECT_TRUE(Shown(Screen()->continueBtn));
    EXPECT_FALSE(Shown(Screen()->watchVideoToUnlockBtn));
    EXPECT_FALSE(Shown(Screen()->buyBtn));
    // Going back makes the screen work out its buttons afresh, this time from the stored
    // ownership.
    Arrow("prevBtn");
    EXPECT_TRUE(Shown(Screen()->continueBtn)) << "coaster 2 is owned now";
    EXPECT_FALSE(Shown(Screen()->watchVideoToUnlockBtn));
}

TEST_F(CoasterSelectionTest, LoadCurrentCartWrapsFromFiveToOneAndStopsAtZeroGoingBack) {
    OpenScreen();
    LoadCurrentCart* cart = CartOf(5);
    // Both counters are set by hand to put the cart at the last coaster without browsing there.
    cart->currentCart = 5;
    cart->cartIndx = 5;
    cart->CheckNextIndx();
    EXPECT_EQ(cart->cartIndx, 1) << "coaster 6 is never owned";
    EXPECT_EQ(Screen()->continueIndx, 1);
    cart->currentCart = 1;
    cart->cartIndx = 1;
    cart->CheckPrevIndx();
    // Going back from 1 gives 0 and does not wrap to 5, and the screen's number follows it down.
    EXPECT_EQ(cart->cartIndx, 0);
    EXPECT_EQ(Screen()->continueIndx, 0);
}

TEST_F(CoasterSelectionTest, ContinueOnALockedCoasterDoesNothing) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    // With theme 1 and this intro value, an owned coaster would go on to the level, so only the
    // lock can hold the screen here.
    PlayerPrefs::SetInt(PrefKeys::Intro, 1);
    OpenScreen();
    BrowseTo(3);
    // Called directly, because a locked coaster shows no continue button to tap.
    Screen()->ContinueGame();
    Seconds(0.5f);
    EXPECT_EQ(Active(), "CoasterSelection");
}

// Theme and intro progress together decide which scene comes next.
struct RouteCase {
    int theme, intro;
    const char* first;  // scene loaded by continue
    const char* level;  // "" when the intro comes first
};
class ContinueRouting : public CoasterSelectionTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ContinueRouting, ContinuePlaysTheIntroWhenDueElseLoadsTheLevel) {
    const RouteCase c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, c.theme);
    PlayerPrefs::SetInt(PrefKeys::Intro, c.intro);
    OpenScreen();
    TapNow("continueBtn");
    ASSERT_TRUE(RunUntilScene(c.first, 12));
    // An empty name marks the rows where the intro plays. There the next level must still be
    // unset, while the other rows follow the loading scene through to the level.
    if (*c.level) {
        EXPECT_EQ(MarlowindLoading::nextlevel, c.level);
        EXPECT_TRUE(RunUntilScene(c.level, 60));
    } else {
        EXPECT_EQ(MarlowindLoading::nextlevel, "");
    }
}

// The intro is due when the stored value is one less than the theme number: 0, 1 and 2 for themes
// 1, 2 and 3. Theme 2 with the value 0 loads the level, so a smaller value does not count as due.
INSTANTIATE_TEST_SUITE_P(Table, ContinueRouting,
                         ::testing::Values(
                             //        theme intro first       level
                             RouteCase{1, 0, "Entro_00", ""}, RouteCase{1, 1, "Loading", "InGame1"},
                             RouteCase{2, 1, "Entro_00", ""}, RouteCase{2, 0, "Loading", "InGame2"},
                             RouteCase{3, 2, "Entro_00", ""}, RouteCase{3, 3, "Loading", "InGame"}));

TEST_F(CoasterSelectionTest, ContinueWithoutAThemeStays) {
    // This test writes no theme. The first coaster is owned, so the missing theme is what must
    // stop the button.
    OpenScreen();
    TapNow("continueBtn");
    Seconds(0.5f);
    EXPECT_EQ(Active(), "CoasterSelection");
}

TEST_F(CoasterSelectionTest, BackAndHomeLeaveAfterTheirDelay) {
    OpenScreen();
    TapNow("backBtn");
    ASSERT_TRUE(RunUntilScene("LevelSelection", 12));
    // The back button has left the screen, so it is opened again before the home button can be
    // tried.
    Open("CoasterSelection");
    TapNow("homeBtn");
    EXPECT_TRUE(RunUntilScene("Menu", 12));
}

TEST_F(CoasterSelectionTest, TheChoiceOutlivesTheScene) {
    OpenScreen();
    BrowseTo(4);
    // Leaving destroys the screen and clears its instance, so the choice must be kept outside the
    // screen object.
    Open("Menu");
    EXPECT_EQ(MarlowindCoasterSlection::_instance, nullptr);
    auto chosen = MarlowindCoasterSlection::Chosen();
    // Asserted first, because the value is read through the optional in the next lines.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->costindex, 3);
    EXPECT_EQ(chosen->continueIndx, 4);
    // The remembered choice is for later scenes only and does not set where the next visit begins.
    Open("CoasterSelection");
    EXPECT_EQ(Screen()->continueIndx, 1) << "a new visit starts at coaster 1";
}

}  // namespace
