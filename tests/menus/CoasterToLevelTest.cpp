// The coaster on display at continue is the one the level rides.
#include <gtest/gtest.h>

#include "level/CurrentCoasterCart.h"
#include "scenes/DriveSceneParts.h"
#include "menus/SelectionFixture.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"

namespace {

// Takes a coaster from the selection screen into the level and checks that the same model rides
// there. Each table row names a coaster number and the arrow taps that lead to it. The
// parameterised test sets the prefs, taps through, buys the coaster if it is not owned, continues,
// and compares the number with what the level shows. A second test loads the level directly to
// check the welcome.
struct RideCase {
    const char* name;
    int coaster;  // coaster number to ride
    std::vector<const char*> arrows;
};

class CoasterToLevelTest : public SelectionFixture, public ::testing::WithParamInterface<RideCase> {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        RegisterPresentationSceneParts();
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        SelectionFixture::TearDown();
    }
};

TEST_P(CoasterToLevelTest, TheLevelShowsTheModelThatWasOnDisplay) {
    const RideCase& c = GetParam();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
    // The chosen level sits in a static member as well as in the pref, so both are set to the same
    // number.
    MarlowindLevelSelection::selectedLevel = 2;
    PlayerPrefs::SetInt(PrefKeys::Intro, 1);
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 30000);
    PlayerPrefs::SetString(PrefKeys::coaster2, "unlock");
    Open("CoasterSelection");
    for (const char* a : c.arrows) Arrow(a);
    ASSERT_EQ(Screen()->continueIndx, c.coaster);
    if (!MarlowindCoasterSlection::IsOwned(c.coaster)) TapNow("buyBtn");
    ASSERT_TRUE(MarlowindCoasterSlection::IsOwned(c.coaster));
    TapNow("continueBtn");
    ASSERT_TRUE(RunUntilScene("InGame1", 120));
    Seconds(0.5f);
    CurrentCoasterCart* models = CurrentCoasterCart::instance;
    ASSERT_NE(models, nullptr);
    // Coaster numbers count from 1 and model indices from 0, so coaster 3 must show as index 2,
    // and the loop below expects the other models to be off.
    ASSERT_EQ(models->shownIndex, c.coaster - 1);
    for (size_t i = 0; i < models->allCoasters.size(); ++i)
        EXPECT_EQ(models->allCoasters[i]->activeSelf(), static_cast<int>(i) == c.coaster - 1) << i;
    EXPECT_EQ(models->allCoasters[c.coaster - 1]->name, "Coaster" + std::to_string(c.coaster));
    // Level 2: the start flags are up, the first ride's welcome is not.
    EXPECT_NE(GameObject::Find("StartFlags"), nullptr);
    EXPECT_EQ(GameObject::Find("FirstRideWelcome"), nullptr);
}

// A TEST_F on a parameterised fixture has no row, so GetParam() must not be called here.
TEST_F(CoasterToLevelTest, TheVeryFirstRideWelcomesThePlayerInsteadOfFlags) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 1);
    MarlowindLevelSelection::selectedLevel = 1;
    SceneManager::LoadScene("InGame1");
    Frames(3);
    EXPECT_NE(GameObject::Find("FirstRideWelcome"), nullptr);
    EXPECT_EQ(GameObject::Find("StartFlags"), nullptr);
    Seconds(8.5f);
    EXPECT_EQ(GameObject::Find("FirstRideWelcome"), nullptr) << "the welcome goes after a few seconds";
}

// The arrows start from coaster 1: two steps on give 3, and one step back wraps round to 5.
INSTANTIATE_TEST_SUITE_P(Table, CoasterToLevelTest,
                         ::testing::Values(RideCase{"BoughtThird", 3, {"nextBtn", "nextBtn"}},
                                           RideCase{"First", 1, {}}, RideCase{"Second", 2, {"nextBtn"}},
                                           RideCase{"FifthBackwards", 5, {"prevBtn"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
