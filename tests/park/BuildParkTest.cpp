// The park's rules on the real "Build" scene: first visit, the order of purchases, prices, upgrades and
// their income rates, the way out to "LevelSelection", and what a later visit shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "level/FakeAdController.h"
#include "park/ParkFixture.h"
#include "park/TweenAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "support/MathAsserts.h"

namespace {

// An empty subclass gives these tests their own suite name, while every helper (Coins, Built, Buy,
// Shown) comes from ParkFixture.
class BuildParkTest : public ParkFixture {};

TEST_F(BuildParkTest, SceneHasEightOfEverythingAndPricesRiseTowardsTheLastAttraction) {
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    // One attraction number indexes all of these lists, as the tests below do with ParkEffect, bt,
    // buy and cam. A list of another length would leave some attraction without its counterpart.
    for (auto* list :
         {&park->enableobjects, &park->ParkEffect, &park->particles, &park->bt, &park->buy, &park->cam})
        EXPECT_EQ(list->size(), 8u);
    // These two are asserted rather than expected because Price() in the loop below indexes
    // parkPrice without a bounds check.
    ASSERT_EQ(park->parkPrice.size(), 8u);
    ASSERT_EQ(park->buytext.size(), 8u);
    EXPECT_EQ(park->parkPrice.front(), 2000);
    EXPECT_EQ(park->parkPrice.back(), 60000);
    for (int i = 1; i < 8; ++i) EXPECT_GT(Price(*park, i), Price(*park, i - 1)) << "attraction " << i;
    EXPECT_TRUE(park->Plac) << "the Roll Wheel spins by a looping tween";
    EXPECT_TRUE(park->JWheeleanim) << "the Fun House has its animator";
}

TEST_F(BuildParkTest, FirstVisitShowsTheHintSwitchesIncomeOnAndFlushesTheStore) {
    // The process id in the directory name keeps test processes running at the same time from
    // sharing one database file.
    auto dir = std::filesystem::temp_directory_path() / ("coaster-park-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // This test needs a store backed by a real file, since it measures the write-ahead log next to
    // the database.
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 10);  // something waiting in the write-ahead log
    // The log has to hold something before the visit; otherwise the zero size expected afterwards
    // would prove nothing.
    ASSERT_GT(std::filesystem::file_size(dir / "prefs.sqlite-wal"), 0u);

    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    EXPECT_TRUE(Shown(park->hint));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StartGenerating), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(BuildPark::EnabledKey), 1);
    // A size of zero means the log was checkpointed into the database and truncated. file_size
    // throws for an absent file, so the log must still exist here.
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.sqlite-wal"), 0u)
        << "the visit is folded into the file";

    // The second visit hides the hint.
    Open("Menu");
    park = OpenPark();
    ASSERT_NE(park, nullptr);
    EXPECT_FALSE(Shown(park->hint));
    // The store moves back to memory before the directory is deleted, so that no later read or
    // write goes to the removed file.
    PlayerPrefs::UseMemoryOnly();
    std::filesystem::remove_all(dir);
}

TEST_F(BuildParkTest, BuyingOutOfOrderShowsTheLockPopupAndChargesNothing) {
    Visited();
    // The dearest attraction costs 60000, so 100000 covers any price and the refusal can only come
    // from the order.
    Coins(100000);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    // Buy counts from zero and the scene's buttons from one: Buy(1) taps "Cam2" and then
    // "Btnbuy2".
    Buy(1);  // the Ferris wheel before the Giant Wheel
    EXPECT_TRUE(Shown(park->lockpop));
    EXPECT_FALSE(Shown(park->notenoughcoins));
    EXPECT_EQ(Coins(), 100000);
    EXPECT_FALSE(IsBuilt(1));
    Seconds(1.1f);
    EXPECT_FALSE(Shown(park->lockpop)) << "the popup goes after a second";
    // This makes 5.1 s since the refusal, well past the 3.45 s by which a successful build has
    // left for "LevelSelection".
    Seconds(4.0f);
    EXPECT_EQ(Active(), "Build") << "a refused purchase does not leave the park";
}

TEST_F(BuildParkTest, TooFewCoinsIsToldBeforeTheMissingPrerequisite) {
    Visited();
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    // Both conditions fail here: one coin is lacking and attraction 0 is not built. Only the popup
    // for coins may appear, which fixes the order of the two checks.
    Coins(Price(*park, 1) - 1);
    Buy(1);
    EXPECT_TRUE(Shown(park->notenoughcoins));
    EXPECT_FALSE(Shown(park->lockpop));
    EXPECT_EQ(Coins(), Price(*park, 1) - 1);
    Seconds(1.1f);
    EXPECT_FALSE(Shown(park->notenoughcoins));
}

TEST_F(BuildParkTest, BuildingWithExactlyThePriceLeavesNothingAndLeavesForLevelSelection) {
    Visited();
    PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, 5);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    // A balance equal to the price must be enough, so this catches a comparison that asks for more
    // than the price.
    Coins(Price(*park, 0));
    GameObject* model = park->enableobjects[0].get();
    ASSERT_NE(model, nullptr);
    EXPECT_VEC3_NEAR(model->transform()->localScale, Vector3::zero, 1e-6f) << "unbuilt models start hidden";
    EXPECT_TRUE(Shown(park->ParkEffect[0]));

    Buy(0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(park->remainingCost, 0);
    EXPECT_EQ(park->TotalCash->text, "0");
    EXPECT_TRUE(IsBuilt(0));
    EXPECT_TRUE(Shown(park->congratesbg));
    // The text is compared character by character, including the space at each end.
    EXPECT_EQ(park->congratestext->text, " Congratulations you Build a Giant Wheel ");
    EXPECT_EQ(park->buytext[0]->text, "Upgrade");
    EXPECT_FALSE(Shown(park->ParkEffect[0]));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MoneyIncrement), 5) << "building does not change the rate";

    // The waits add up to 0.35 s, 0.95 s, 3.15 s and 3.45 s after the purchase, not counting the
    // one frame that Buy runs after its last tap.
    Seconds(0.35f);
    EXPECT_TRUE(Shown(park->particles[0])) << "the celebration starts 0.3 s in";
    Seconds(0.6f);
    EXPECT_VEC3_NEAR(model->transform()->localScale, Vector3::one, 1e-4f) << "grown in over 0.5 s";
    EXPECT_FALSE(Shown(park->congratesbg)) << "the message goes after 0.9 s";
    Seconds(2.2f);  // 3.15 s since the purchase
    EXPECT_EQ(Active(), "Build");
    // The park is still open at 3.15 s and gone by 3.45 s, so the delay before leaving must fall
    // between the two. A change to that delay has to move both checks.
    Seconds(0.3f);  // 3.45 s
    EXPECT_EQ(Active(), "LevelSelection");
}

// One row of the upgrade table. The rate is the value MoneyIncrement holds afterwards, not an
// amount added to it.
struct UpgradeCase {
    int attraction;
    int rate;
    const char* message;
};

class UpgradeRateTest : public ParkFixture, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeRateTest, UpgradeSetsTheIncomeRateAndShowsItsMessage) {
    const UpgradeCase c = GetParam();
    Visited();
    // The bound is inclusive: for attraction 2 this marks 0, 1 and 2 as built. The earlier ones
    // satisfy the purchase order, and the attraction itself being built turns the purchase into an
    // upgrade.
    for (int i = 0; i <= c.attraction; ++i) Built(i);
    // The starting rate of 5 appears in no row of the table, so an upgrade that left the rate
    // alone would fail in every case.
    PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, 5);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    // The seven extra coins show that exactly the price is taken: price + 7 - price leaves 7.
    Coins(Price(*park, c.attraction) + 7);
    Buy(c.attraction);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MoneyIncrement), c.rate);
    EXPECT_EQ(Coins(), 7);
    EXPECT_TRUE(Shown(park->unlockpop));
    EXPECT_EQ(park->unlockpop1->text, c.message);
    EXPECT_FALSE(Shown(park->congratesbg)) << "an upgrade is not a build";
    // The tolerance is wide because Buy lets a frame pass after the tap, in which the model may
    // already have started growing back from 0.8.
    EXPECT_VEC3_NEAR(park->enableobjects[static_cast<size_t>(c.attraction)]->transform()->localScale,
                     Vector3(0.8f, 0.8f, 0.8f), 0.05f)
        << "the model shrinks at once and grows back";
    Seconds(1.1f);
    EXPECT_FALSE(Shown(park->unlockpop));
}

// The rates follow 6 + i, from 6 for index 0 to 13 for index 7, except for index 6, which ends at
// 180.
INSTANTIATE_TEST_SUITE_P(
    Table, UpgradeRateTest,
    ::testing::Values(
        //          i  rate  message
        UpgradeCase{0, 6, "Congratulations you Upgraded a Giant Wheel"},
        UpgradeCase{1, 7, "Congratulations you Upgraded a Ferris Wheel"},
        UpgradeCase{2, 8, "Congratulations you Upgraded a Train"},
        UpgradeCase{3, 9, "Congratulations you Upgraded a Roll Wheel"},
        UpgradeCase{4, 10, "Congratulations you Upgraded a Rotating Swing"},
        UpgradeCase{5, 11, "Congratulations you Upgraded a Pets Ring"},
        UpgradeCase{6, 180, "Congratulations you Upgraded a Fountain"},  // 12 first, then 180 stays
        UpgradeCase{7, 13, "Congratulations you Upgraded a Fun House"}));

TEST_F(BuildParkTest, TheLatestUpgradeSetsTheRateWhicheverAttractionItWas) {
    Visited();
    for (int i = 0; i < 3; ++i) Built(i);
    Coins(1000000);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    // Calling Btnbuy directly skips the selection button and the panel, which this rule does not
    // depend on.
    park->Btnbuy(2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MoneyIncrement), 8);
    // The rate falls from 8 to 6, so an upgrade overwrites the rate; it neither adds to it nor
    // keeps the higher value.
    park->Btnbuy(0);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MoneyIncrement), 6);
}

TEST_F(BuildParkTest, EveryRepeatedUpgradeChargesTheFullPriceAgain) {
    Visited();
    Built(0);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    const int price = Price(*park, 0);
    // With the first price of 2000 the balance runs 6001, 4001, 2001, 1. The odd coin shows that
    // each charge is exact.
    Coins(price * 3 + 1);
    for (int k = 1; k <= 3; ++k) {
        park->Btnbuy(0);
        Frames(1);
        EXPECT_EQ(Coins(), price * (3 - k) + 1) << "upgrade " << k;
    }
    park->Btnbuy(0);
    EXPECT_EQ(Coins(), 1) << "the fourth one is refused";
    EXPECT_TRUE(Shown(park->notenoughcoins));
}

TEST_F(BuildParkTest, RollWheelUpgradesShortenItsTurnButNeverStopIt) {
    Visited();
    for (int i = 0; i <= BuildPark::kRollWheel; ++i) Built(i);
    // The 31 upgrades below cost at most 60000 each, 1,860,000 together, so none of them is
    // refused for lack of coins.
    Coins(10000000);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    TweenAnimation* spin = park->Plac.get();
    ASSERT_NE(spin, nullptr);
    const float before = spin->time;
    park->Btnbuy(BuildPark::kRollWheel);
    EXPECT_FLOAT_EQ(spin->time, before - 1.0f);
    // Thirty more steps of one second would carry a short turn time below zero, so the tween has
    // to hold at kShortestTime.
    for (int k = 0; k < 30; ++k) park->Btnbuy(BuildPark::kRollWheel);
    EXPECT_FLOAT_EQ(spin->time, TweenAnimation::kShortestTime);
    EXPECT_TRUE(spin->IsPlaying());
    // IsPlaying alone would not show a tween that runs without moving anything, so the rotation
    // itself is compared ten frames apart.
    const Quaternion r0 = spin->transform()->localRotation;
    Frames(10);
    EXPECT_GT(MathAsserts::RotationAngleBetween(r0, spin->transform()->localRotation), 1.0)
        << "still turning";
}

TEST_F(BuildParkTest, FunHouseUpgradeSpeedsItsWheelUpByTen) {
    Visited();
    for (int i = 0; i < 8; ++i) Built(i);
    Coins(1000000);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    Animator* anim = park->JWheeleanim.get();
    ASSERT_NE(anim, nullptr);
    const float before = anim->speed;
    park->Btnbuy(BuildPark::kFunHouse);
    EXPECT_FLOAT_EQ(anim->speed, before + 10.0f);
}

TEST_F(BuildParkTest, SelectionButtonFliesTheCameraToTheViewpointAndOpensThePanel) {
    Visited();
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    GameObject* camera = park->Cameramain.get();
    // The list counts from zero and the button names from one, so cam[4] belongs to "Cam5", buy[4]
    // and "CloseBuy5".
    GameObject* view = park->cam[4].get();
    ASSERT_TRUE(camera && view);
    ASSERT_TRUE(input().Tap("Cam5"));
    Frames(1);
    EXPECT_TRUE(Shown(park->buy[4]));
    EXPECT_FALSE(Shown(park->bt[4]));
    Seconds(0.6f);
    EXPECT_VEC3_NEAR(camera->transform()->position(), view->transform()->position(), 1e-3f);
    EXPECT_QUAT_SAME_ROTATION(camera->transform()->rotation(), view->transform()->rotation(), 0.5f);

    // Closing the panel brings the selection button back.
    ASSERT_TRUE(input().Tap("CloseBuy5"));
    Frames(1);
    EXPECT_FALSE(Shown(park->buy[4]));
    EXPECT_TRUE(Shown(park->bt[4]));
}

TEST_F(BuildParkTest, LaterVisitShowsBuiltModelsAtFullSizeWithUpgradeLabels) {
    Visited();
    for (int i = 0; i < 3; ++i) Built(i);
    BuildPark* park = OpenPark();
    ASSERT_NE(park, nullptr);
    for (int i = 0; i < 8; ++i) {
        const bool built = i < 3;
        const Vector3 scale = park->enableobjects[static_cast<size_t>(i)]->transform()->localScale;
        EXPECT_VEC3_NEAR(scale, built ? Vector3::one : Vector3::zero, 1e-6f) << "attraction " << i;
        EXPECT_EQ(park->buytext[static_cast<size_t>(i)]->text, built ? "Upgrade" : "Buy")
            << "attraction " << i;
        EXPECT_EQ(Shown(park->ParkEffect[static_cast<size_t>(i)]), !built) << "attraction " << i;
        EXPECT_TRUE(Shown(park->bt[static_cast<size_t>(i)])) << "attraction " << i;
    }
}

TEST_F(BuildParkTest, OpeningTheParkHidesTheBanners) {
    // The controller has to exist before the park opens, and it must outlive the scene load that
    // opening causes, hence DontDestroyOnLoad.
    GameObject* adsObj = GameObject::Create("Ads");
    DontDestroyOnLoad(adsObj);
    auto* ads = adsObj->AddComponent<FakeAdController>();
    Visited();
    ASSERT_NE(OpenPark(), nullptr);
    // Each call is searched for anywhere in the record, so neither their order nor other calls in
    // between matter.
    for (const char* call : {"HideMediumBannerAd", "HideAdaptiveBannerAd"})
        EXPECT_NE(std::find(ads->calls.begin(), ads->calls.end(), call), ads->calls.end()) << call;
}

TEST_F(BuildParkTest, BackLeadsToTheMenu) {
    Visited();
    ASSERT_NE(OpenPark(), nullptr);
    ASSERT_TRUE(input().Tap("Back"));
    EXPECT_TRUE(RunUntilScene("Menu", 5));
}

}  // namespace
