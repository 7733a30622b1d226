// Coaster selection leads into the theme's level; every screen sits at its build index.
#include <gtest/gtest.h>

#include "level/FlowSceneFixture.h"
#include "level/PrefKeys.h"

namespace {

// Checks how the screens are joined. Continue on the coaster screen must pass through the loading
// scene and end in the level of the stored theme, and a build index must load the scene listed for
// it.
class FlowScenesTest : public FlowSceneFixture {};

struct OnwardCase {
    const char* scene;
    int theme;
    const char* next;
    const char* button;
};
class CoasterOnwardTest : public FlowScenesTest,
                              public ::testing::WithParamInterface<OnwardCase> {};

TEST_P(CoasterOnwardTest, ContinueGoesToTheThemesLevelThroughLoading) {
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, GetParam().theme);
    Open(GetParam().scene);
    ASSERT_NE(GameObject::Find("Title"), nullptr);
    ASSERT_TRUE(input().Tap(GetParam().button));
    // Loading is awaited before the level, so a jump straight to the level fails here.
    ASSERT_TRUE(RunUntilScene("Loading", 12));
    EXPECT_TRUE(RunUntilScene(GetParam().next, 60));
}

// Scene names do not simply follow the theme number: theme 3 leads to InGame, without a digit.
INSTANTIATE_TEST_SUITE_P(Screens, CoasterOnwardTest,
                         ::testing::Values(OnwardCase{"CoasterSelection", 2, "InGame2", "continueBtn"},
                                           OnwardCase{"CoasterSelection", 3, "InGame", "continueBtn"}));

// The list has gaps: 0, 6, 7 and 8 are not checked here.
TEST_F(FlowScenesTest, BuildIndicesMatchTheSceneList) {
    const std::pair<int, const char*> indices[] = {
        {1, "Loading"}, {2, "Menu"},          {3, "Settings"},     {4, "CoasterSelection"},
        {5, "Build"},   {9, "LevelComplete"}, {10, "LevelFailed"}, {11, "LevelSelection"},
        {12, "Entro_00"}};
    for (auto [index, name] : indices) {
        SceneManager::LoadScene(index);
        Frames(1);
        EXPECT_EQ(Active(), name) << "build index " << index;
    }
}

}  // namespace
