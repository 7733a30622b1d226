/*
 * Checks the loading screen in two ways. The conversion from load progress to bar fill and percent
 * text is tested as plain functions, without a scene. The rest opens the real Loading scene, which
 * takes its destination from the static nextlevel, so a test sets that first and then runs until
 * the target scene is active. The static outlives the scene, while the pointer to the screen does
 * not.
 */
#include <gtest/gtest.h>

#include "level/FlowSceneFixture.h"
#include "menus/MarlowindLoading.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

struct ProgressCase {
    float progress;
    float fill;
    const char* text;
};

class LoadingProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(LoadingProgressTest, BarAndTextUseTheirOwnFactors) {
    const ProgressCase c = GetParam();
    EXPECT_NEAR(MarlowindLoading::FillFor(c.progress), c.fill, 1e-5f);
    EXPECT_EQ(MarlowindLoading::PercentTextFor(c.progress), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadingProgressTest,
                         ::testing::Values(
                             //          p      fill    text
                             ProgressCase{0.0f, 0.0f, "0%"},
                             ProgressCase{0.5f, 0.575f, "56%"},  // 55.75 rounds up
                             ProgressCase{0.9f, 1.0f, "100%"},   // 100.35; the bar is clamped
                             ProgressCase{1.0f, 1.0f, "112%"},   // 111.5: half goes to the even 112
                             ProgressCase{0.3f, 0.345f, "33%"},  // 33.45
                             ProgressCase{0.87f, 1.0f, "97%"}));

class LoadingSceneTest : public FlowSceneFixture {};

TEST_F(LoadingSceneTest, UnsetTargetLoadsTheMenu) {
    Open("Loading");
    // With no target chosen, the default ends up in the same static that the loader reads.
    EXPECT_EQ(MarlowindLoading::nextlevel, "Menu");
    EXPECT_TRUE(RunUntilScene("Menu", 60));
}

TEST_F(LoadingSceneTest, LoadsTheTargetInTheBackgroundShowingProgress) {
    MarlowindLoading::nextlevel = "LevelFailed";
    Open("Loading");
    ASSERT_NE(MarlowindLoading::instance, nullptr);
    Image* bar = MarlowindLoading::instance->fillBar.get();
    Text* txt = MarlowindLoading::instance->progressTxt.get();
    ASSERT_TRUE(bar && txt);
    // Starts below any real fill, so the first comparison holds even when the bar is at 0.
    float lastFill = -1.0f;
    bool climbed = false;
    for (int i = 0; i < 60 && Active() == "Loading"; ++i) {
        Frames(1);
        // The frame just run may have finished the load. The bar and text belong to the old scene,
        // so they must not be read after the change.
        if (Active() != "Loading") break;
        EXPECT_GE(bar->fillAmount(), lastFill);
        // One frame with the bar strictly between empty and full is enough. A bar that jumped
        // straight from 0 to 1 would fail.
        climbed = climbed || (bar->fillAmount() > 0.0f && bar->fillAmount() < 1.0f);
        lastFill = bar->fillAmount();
        EXPECT_EQ(txt->text.back(), '%');
    }
    EXPECT_TRUE(climbed) << "the bar shows a partial load on the way";
    EXPECT_EQ(Active(), "LevelFailed");
}

TEST_F(LoadingSceneTest, TheTargetIsNeverClearedSoASecondVisitLoadsItAgain) {
    MarlowindLoading::nextlevel = "Build";
    Open("Loading");
    ASSERT_TRUE(RunUntilScene("Build", 60));
    // nextlevel is deliberately not set again here, so the second visit can only use the value
    // left by the first.
    Open("Loading");
    EXPECT_TRUE(RunUntilScene("Build", 60));
    EXPECT_EQ(MarlowindLoading::nextlevel, "Build");
}

TEST_F(LoadingSceneTest, InstanceFindsTheScreenAndForgetsItWithTheScene) {
    Open("Loading");
    EXPECT_NE(MarlowindLoading::Instance(), nullptr);
    ASSERT_TRUE(RunUntilScene("Menu", 60));
    // The static pointer must be cleared when the scene goes, and Instance() must then find no
    // screen instead of returning the old one.
    EXPECT_EQ(MarlowindLoading::instance, nullptr);
    EXPECT_EQ(MarlowindLoading::Instance(), nullptr);
}

}  // namespace
