// The theme intro: its skip control, the routing to the theme's level, and the ride that ends it.
#include <gtest/gtest.h>

#include "level/PrefKeys.h"
#include "menus/IntroRide.h"
#include "menus/IntroScene.h"
#include "menus/MenuTestFixture.h"

namespace {

// Checks the ways out of the theme intro: the Skip control and the end of the ride. Both go
// through the loading scene, with the theme's level in MarlowindLoading::nextlevel and the count
// of seen intros in the prefs. The table calls Skip() directly to test the routing, while the
// other tests let time pass and watch the control and the train.
class IntroTest : public MenuTestFixture {
protected:
    IntroScene* intro() const { return FindObjectOfType<IntroScene>(); }
};

struct RouteCase {
    int theme, intro;
    const char* nextlevel;  // after Skip; "Menu" is the value it held before
    int introAfter;
};
class IntroRouteTest : public IntroTest, public ::testing::WithParamInterface<RouteCase> {};

// An intro is due when the seen count is one less than the theme number: theme 2 with count 1 goes
// to InGame2 and stores 2. Otherwise both values stay as they were.
TEST_P(IntroRouteTest, SkipRoutesByThemeAndIntrosSeen) {
    const RouteCase& c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, c.theme);
    PlayerPrefs::SetInt(PrefKeys::Intro, c.intro);
    Open("Entro_00");
    // Sets a known value, so that a row expecting "Menu" proves Skip() did not write to it.
    MarlowindLoading::nextlevel = "Menu";
    ASSERT_NE(intro(), nullptr);
    intro()->Skip();
    EXPECT_EQ(MarlowindLoading::nextlevel, c.nextlevel);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Intro), c.introAfter);
    EXPECT_TRUE(RunUntilScene("Loading", 2)) << "always through the loading screen";
}

// The last row meets the count rule, 3 being one less than 4, but there is no fourth level to
// route to, so nothing changes.
INSTANTIATE_TEST_SUITE_P(Routing, IntroRouteTest,
                         ::testing::Values(
                             //       theme intro  nextlevel   intro after
                             RouteCase{1, 0, "InGame1", 1},  // fresh install
                             RouteCase{2, 1, "InGame2", 2}, RouteCase{3, 2, "InGame", 3},
                             RouteCase{2, 0, "Menu", 0},  // theme 1's intro never seen: not due
                             RouteCase{1, 1, "Menu", 1},  // already seen
                             RouteCase{3, 3, "Menu", 3}, RouteCase{0, 0, "Menu", 0},  // no theme chosen
                             RouteCase{4, 3, "Menu", 3}));

TEST_F(IntroTest, SkipControlShowsAfterTenSeconds) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    Open("Entro_00");
    ASSERT_NE(intro(), nullptr);
    ASSERT_NE(intro()->skipbtn.get(), nullptr);
    EXPECT_FALSE(intro()->skipbtn->activeSelf());
    // The two waits bracket the limit: still hidden at 9.9 seconds, shown by 10.05.
    Seconds(9.9f);
    EXPECT_FALSE(intro()->skipbtn->activeSelf());
    Seconds(0.15f);
    EXPECT_TRUE(intro()->skipbtn->activeSelf());
}

TEST_F(IntroTest, FreshInstallSkipPlaysThemeOnesLevelAndMarksItsIntroSeen) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    Open("Entro_00");
    Seconds(10.1f);
    ASSERT_TRUE(input().Tap("Skip"));
    Frames(1);
    // The tap may already have taken the scene away, so each pointer is tested before it is used.
    EXPECT_FALSE(intro() && intro()->skipbtn && intro()->skipbtn->activeSelf());
    ASSERT_TRUE(RunUntilScene("Loading", 3));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Intro), 1);
    EXPECT_TRUE(RunUntilScene("InGame1", 120));
}

TEST_F(IntroTest, RideCarriesTheTrainAlongAndEndsTheIntro) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 2);
    // With theme 2, a count of 1 makes this intro due, so the end of the ride must route to
    // InGame2 and store 2.
    PlayerPrefs::SetInt(PrefKeys::Intro, 1);
    Open("Entro_00");
    auto* ride = FindObjectOfType<IntroRide>();
    ASSERT_NE(ride, nullptr);
    ASSERT_EQ(ride->cars.size(), 3u);
    // The margin of three car spacings leaves rail for the train beyond the distance covered in
    // the full duration.
    EXPECT_GE(ride->pathLength(), ride->DistanceAt(ride->duration) + 3 * ride->carSpacing)
        << "the track is long enough for the whole ride";
    GameObject* lead = ride->cars[0].get();
    GameObject* cam = ride->cameraObj.get();
    // The starting positions are copied before time moves on, to measure the travel against.
    const Vector3 lead0 = lead->transform()->position(), cam0 = cam->transform()->position();
    Seconds(5.0f);
    EXPECT_GT(Vector3::Distance(lead->transform()->position(), lead0), 20.0f);
    EXPECT_GT(Vector3::Distance(cam->transform()->position(), cam0), 5.0f)
        << "the camera moves with the ride";
    // The cars keep their distance along the rail.
    EXPECT_NEAR(Vector3::Distance(lead->transform()->position(), ride->cars[1]->transform()->position()),
                ride->carSpacing, 0.5f);
    // Five seconds in, the ride must not have ended the intro yet; the wait below then covers the
    // rest without any tap on Skip.
    EXPECT_EQ(Active(), "Entro_00");
    ASSERT_TRUE(RunUntilScene("Loading", 60 * 16));
    EXPECT_EQ(MarlowindLoading::nextlevel, "InGame2");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Intro), 2);
}

}  // namespace
