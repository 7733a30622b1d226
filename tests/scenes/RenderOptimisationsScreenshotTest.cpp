// The renderer's savings must not change the picture: the same frame of the menu, a ride and the park,
// drawn in a real window with every saving on and then with every one off, matches pixel for pixel within
// a small tolerance (merged meshes are moved into world space on the CPU, so depth and lighting may differ
// in the last bit).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "level/PrefKeys.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"
#include "services/RateScript.h"
#include "support/PngImage.h"
#include "support/XvfbServer.h"

namespace {

struct SceneCase {
    const char* name;   // test name
    const char* scene;  // scene to load
    int theme, level;   // for a ride; 0: not a level
    float seconds;      // played before the frame is frozen
};

class RenderOptimisationsScreenshotTest : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        RateScript::rateCount = 0;  // no rating prompt over the menu
        Time::timeScale = 1.0f;
        QualitySettings::SetQualityLevel(3);
        xvfb = std::make_unique<XvfbServer>();
        if (!xvfb->Start()) GTEST_SKIP() << "Xvfb is not installed or did not start";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform = std::make_unique<Platform>(PlatformOptions{false, 640, 360});
        if (platform->headless()) GTEST_SKIP() << "no GL window on the private display";
        RegisterGameScenes();
        dir = std::filesystem::path(::testing::TempDir()) / ("coaster_opt_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
    }
    void SetAll(bool on) {
        RenderOptimisations& o = platform->renderer()->optimisations;
        o.batching = o.staticShadows = o.culling = o.directToWindow = o.detail = on;
    }
    // Frames of no time at all, so nothing moves between the two pictures.
    PngImage Shot(const std::string& name) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        platform->engine().RunFrames(2, 0.0f);
        return PngImage::LoadKept(path, name);
    }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Platform> platform;
    std::filesystem::path dir;
};

TEST_P(RenderOptimisationsScreenshotTest, TheSameFrameLooksTheSameWithTheSavingsOnAndOff) {
    const SceneCase& c = GetParam();
    if (c.theme > 0) {
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, c.theme);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, c.level);
        MarlowindLevelSelection::selectedLevel = c.theme == 1 ? c.level : 0;
    }
    SceneManager::LoadScene(c.scene);
    platform->engine().RunSeconds(c.seconds, 0.05f);
    Time::timeScale = 0.0f;
    platform->engine().RunFrames(2, 0.0f);

    SetAll(true);
    PngImage on = Shot(std::string(c.name) + "_on.png");
    const RenderStats withSavings = platform->renderer()->stats();
    SetAll(false);
    PngImage off = Shot(std::string(c.name) + "_off.png");
    const RenderStats without = platform->renderer()->stats();
    ASSERT_FALSE(on.empty());
    ASSERT_EQ(on.width, off.width);
    ASSERT_EQ(on.height, off.height);

    // The savings were really on in one picture and off in the other.
    EXPECT_GT(withSavings.staticBatches, 0);
    EXPECT_EQ(without.staticBatches, 0);
    EXPECT_LT(withSavings.drawCalls, without.drawCalls);
    EXPECT_GT(on.DistinctColours(0, 0, on.width, on.height), 100) << "a scene was drawn";

    long differing = 0;
    double sum = 0;
    for (size_t i = 0; i < on.rgb.size(); i += 3) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(int(on.rgb[i + k]) - int(off.rgb[i + k]));
            worst = std::max(worst, d);
            sum += d;
        }
        if (worst > 24) ++differing;
    }
    const long pixels = static_cast<long>(on.width) * on.height;
    RecordProperty("mean_difference", std::to_string(sum / on.rgb.size()));
    RecordProperty("pixels_off_by_more_than_24", std::to_string(differing) + " of " + std::to_string(pixels));
    RecordProperty("draws_with_savings", std::to_string(withSavings.mainPass.draws));
    RecordProperty("draws_without", std::to_string(without.mainPass.draws));
    EXPECT_LT(sum / on.rgb.size(), 0.5) << "mean difference per channel, of 255";
    EXPECT_LT(differing, pixels / 500) << "pixels off by more than 24 of 255 in a channel";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RenderOptimisationsScreenshotTest,
    ::testing::Values(
        //       name     scene      theme level seconds
        SceneCase{"menu", "Menu", 0, 0, 2.5f},
        SceneCase{"ride", "InGame1", 1, 2, 4.0f},
        SceneCase{"park", "Build", 0, 0, 2.0f}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
