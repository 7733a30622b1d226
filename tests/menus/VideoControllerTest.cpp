// The splash plays for 6.75 s and then opens build index 1; --skip-splash goes on at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "menus/MenuTestFixture.h"
#include "menus/SplashVideo.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// Runs the splash scene and checks its length, its skip flag and the state of its title sequence.
// SetUp registers the splash at build index 0 and adds a listener that notes when the loading
// scene first appears. The inherited list of loaded scenes gives the order.
class VideoControllerTest : public MenuTestFixture {
protected:
    void SetUp() override {
        MenuTestFixture::SetUp();
        SceneManager::RegisterScene("Start", 0, BuildStartScene);
        loadedAt_ = SceneManager::AddSceneLoaded([this](const Scene& s) {
            // The negative start value marks the time as not yet taken, so a later load of the
            // same scene cannot overwrite it.
            if (s.name == "Loading" && loadingTime < 0) loadingTime = Time::time;
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be removed before the fixture is
        // destroyed.
        SceneManager::RemoveSceneLoaded(loadedAt_);
        MenuTestFixture::TearDown();
    }
    float loadingTime = -1.0f;  // game time the loading screen was built

private:
    int loadedAt_ = 0;
};

TEST_F(VideoControllerTest, PlaysForItsLengthThenLoadsBuildIndexOne) {
    SceneManager::LoadScene(0);
    Frames(1);
    const float start = Time::time;
    ASSERT_EQ(Active(), "Start");
    auto* video = FindObjectOfType<SplashVideo>();
    ASSERT_NE(video, nullptr);
    // This stops 0.15 s short of the 6.75 s length, so the splash must still be up.
    Seconds(6.6f);
    EXPECT_EQ(Active(), "Start") << "the video is still playing";
    EXPECT_TRUE(video->isPlaying());
    ASSERT_TRUE(RunUntilScene("Loading", 30));
    EXPECT_NEAR(loadingTime - start, VideoController::kVideoLength, 0.05f);
    EXPECT_TRUE(RunUntilScene("Menu", 120)) << "the loading screen goes on to the menu";
}

TEST_F(VideoControllerTest, SkipFlagGoesStraightOn) {
    VideoController::skipSplash = true;
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntilScene("Loading", 4));
    // Exactly two loads means the splash scene is still loaded when skipped, and nothing comes
    // between it and Loading.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], "Start");
}

TEST_F(VideoControllerTest, TitleSequenceShowsTheLogoAndMovesTheTrain) {
    SceneManager::LoadScene(0);
    Frames(1);
    auto* video = FindObjectOfType<SplashVideo>();
    ASSERT_NE(video, nullptr);
    GameObject* train = video->train.get();
    ASSERT_NE(train, nullptr);
    // The start position is kept because the later check measures how far the train has moved, not
    // where it is.
    const float x0 = train->transform()->position().x;
    EXPECT_LT(video->logo->transform()->localScale.x, 0.1f) << "the logo starts from nothing";
    EXPECT_GT(video->blackout->alpha, 0.9f) << "it opens from black";
    Seconds(3.0f);
    EXPECT_NEAR(video->logo->transform()->localScale.x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(video->logoGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(video->taglineGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(video->blackout->alpha, 0.0f);
    EXPECT_GT(train->transform()->position().x, x0 + 10.0f) << "the coaster rolls past";
    // Together with the 3 s above this reaches about 6.7 s, late enough for the fade but just
    // before the scene changes. A longer wait would leave video pointing into an unloaded scene.
    Seconds(3.7f);
    EXPECT_GT(video->blackout->alpha, 0.8f) << "it fades to black before the menu";
}

}  // namespace
