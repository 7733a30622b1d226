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
    EXPECT_EQ(MarlowindLevelSelection::selectedLevel, 4);
}

TEST_F(PlaceholderScenesTest, MenuPlayOnAFreshInstallStartsLevelOne) {
    Open("Menu");
    ASSERT_TRUE(input().Tap("Play"));
    ASSERT_TRUE(RunUntilScene("InGame1", 60));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 1);
}

struct OnwardCase {
    const char* scene;
    int theme;
    const char* next;
};
class PlaceholderOnwardTest : public PlaceholderScenesTest,
                              public ::testing::WithParamInterface<OnwardCase> {};

TEST_P(PlaceholderOnwardTest, ContinueGoesToTheThemesLevelThroughLoading) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, GetParam().theme);
    Open(GetParam().scene);
    ASSERT_NE(GameObject::Find("Title"), nullptr);
    ASSERT_TRUE(input().Tap("Continue"));
    ASSERT_TRUE(RunUntilScene("Loading", 5));
    EXPECT_TRUE(RunUntilScene(GetParam().next, 60));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlaceholderOnwardTest,
                         ::testing::Values(OnwardCase{"CoasterSelection", 2, "InGame2"},
                                           OnwardCase{"CoasterSelection", 3, "InGame"}));

TEST_F(PlaceholderScenesTest, BuildIndicesMatchTheSceneList) {
    const std::pair<int, const char*> indices[] = {{1, "Loading"},          {2, "Menu"},
                                                   {4, "CoasterSelection"}, {5, "Build"},
                                                   {9, "LevelComplete"},    {10, "LevelFailed"}};
    for (auto [index, name] : indices) {
        SceneManager::LoadScene(index);
        Frames(1);
        EXPECT_EQ(Active(), name) << "build index " << index;
    }
}

}  // namespace
