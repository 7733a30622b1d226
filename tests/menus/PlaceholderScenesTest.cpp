// The stand-in screens lead back into the level flow.
#include <gtest/gtest.h>

#include "level/FlowSceneFixture.h"
#include "level/PrefKeys.h"

namespace {

class PlaceholderScenesTest : public FlowSceneFixture {};

TEST_F(PlaceholderScenesTest, MenuPlayStartsThemeOneAtItsHighestUnlockedLevel) {
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 4);
    Open("Menu");
    ASSERT_TRUE(input().Tap("Play"));
    ASSERT_TRUE(RunUntilScene("InGame1", 60));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectTheme), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 4);
    // The choice is held twice, in the preferences and in this static, and both have to agree.
    EXPECT_EQ(MarlowindLevelSelection::selectedLevel, 4);
}

// No unlocked level is written first, so this covers the path where the preference is missing.
TEST_F(PlaceholderScenesTest, MenuPlayOnAFreshInstallStartsLevelOne) {
    Open("Menu");
    ASSERT_TRUE(input().Tap("Play"));
    ASSERT_TRUE(RunUntilScene("InGame1", 60));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 1);
}

// One route: the screen to open, the saved theme, the level scene expected after loading, and the
// button that leads on.
struct OnwardCase {
    const char* scene;
    int theme;
    const char* next;
    const char* button;
};
class PlaceholderOnwardTest : public PlaceholderScenesTest,
                              public ::testing::WithParamInterface<OnwardCase> {};

TEST_P(PlaceholderOnwardTest, ContinueGoesToTheThemesLevelThroughLoading) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, GetParam().theme);
    Open(GetParam().scene);
    ASSERT_NE(GameObject::Find("Title"), nullptr);
    ASSERT_TRUE(input().Tap(GetParam().button));
    // Waiting for Loading first makes a direct jump to the level fail the test.
    ASSERT_TRUE(RunUntilScene("Loading", 12));
    EXPECT_TRUE(RunUntilScene(GetParam().next, 60));
}

// CoasterSelection appears with two themes to show that the saved theme, not the screen, decides
// the level scene.
INSTANTIATE_TEST_SUITE_P(Screens, PlaceholderOnwardTest,
                         ::testing::Values(OnwardCase{"Build", 1, "InGame1", "Continue"},
                                           OnwardCase{"CoasterSelection", 2, "InGame2", "continueBtn"},
                                           OnwardCase{"CoasterSelection", 3, "InGame", "continueBtn"}));

TEST_F(PlaceholderScenesTest, BuildIndicesMatchTheSceneList) {
    const std::pair<int, const char*> indices[] = {
        {1, "Loading"},       {2, "Menu"},         {4, "CoasterSelection"}, {5, "Build"},
        {9, "LevelComplete"}, {10, "LevelFailed"}, {11, "LevelSelection"}};
    for (auto [index, name] : indices) {
        SceneManager::LoadScene(index);
        // The load takes effect in a frame, so one has to run before the active scene is read.
        Frames(1);
        EXPECT_EQ(Active(), name) << "build index " << index;
    }
}

}  // namespace
