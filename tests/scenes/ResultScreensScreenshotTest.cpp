// The screens between levels drawn in a real window: the theme's 3D scene fills the window behind the
// complete, failed and loading panels, at a landscape and a portrait size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLoading.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "scenes/FlowScenes.h"
#include "services/RateScript.h"
#include "support/PngImage.h"
#include "support/XvfbServer.h"

namespace {

struct Shot {
    const char* name;
    int width, height;  // window pixels
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name;
}

class ResultScreensScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        RateScript::rateCount = 0;  // no rating prompt over the screens
        Time::timeScale = 1.0f;
        xvfb = std::make_unique<XvfbServer>();
        const std::string screen =
            std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + "x24";
        if (!xvfb->Start(screen)) GTEST_SKIP() << "Xvfb is not installed or did not start";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform = std::make_unique<Platform>(PlatformOptions{false, GetParam().width, GetParam().height});
        if (platform->headless()) GTEST_SKIP() << "no GL window on the private display";
        RegisterFlowScenes();
        dir = std::filesystem::path(::testing::TempDir()) / ("coaster_results_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, 4);
        ThemeLevel::Set(1, 4);
    }
    void TearDown() override {
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
        GameManager::failCause = FailCause::None;
    }
    void Seconds(float s) { platform->engine().RunSeconds(s, 0.05f); }
    PngImage Take(const std::string& screen) {
        const std::string name = "results_" + screen + "_" + std::to_string(GetParam().width) + "x" +
                                 std::to_string(GetParam().height) + ".png";
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        platform->engine().RunFrames(2, 0.05f);
        return PngImage::LoadKept(path, name);
    }
    // The 3D scene fills the window round the panel: the strip along the left edge, which the panel
    // leaves free at both shapes, is full of shades (sky, trees, ground, track) where a flat backdrop
    // would be one colour.
    void ExpectSceneBehind(const PngImage& img, const char* screen) {
        ASSERT_FALSE(img.empty()) << screen;
        EXPECT_GT(img.DistinctColours(0, 0, img.width / 8, img.height), 60) << screen;
    }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Platform> platform;
    std::filesystem::path dir;
};

TEST_P(ResultScreensScreenshotTest, CompleteFailedAndLoadingStandInFrontOfTheThemesScene) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 500);
    GameManager::levelScore = 1400;
    SceneManager::LoadScene("LevelComplete");
    Seconds(3.0f);
    ExpectSceneBehind(Take("complete"), "complete");

    GameManager::failCause = FailCause::TooFast;
    SceneManager::LoadScene("LevelFailed");
    Seconds(3.0f);
    ExpectSceneBehind(Take("failed"), "failed");

    // Held at 60 % so the screen stays up.
    MarlowindLoading::nextlevel = "InGame1";
    SceneManager::RegisterScene("InGame1", -1, [](Scene&) { GameObject::Create("LevelRoot"); });
    SceneManager::LoadScene("Loading");
    for (int i = 0; i < 10 && !(MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj);
         ++i)
        platform->engine().RunFrames(1, 0.05f);
    ASSERT_TRUE(MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj);
    MarlowindLoading::instance->AsyncOperationObj->allowSceneActivation = false;
    Seconds(1.0f);
    MarlowindLoading::instance->ShowProgress(0.6f);
    MarlowindLoading::instance->AsyncOperationObj.reset();  // the bar stays where it was put
    Seconds(0.2f);
    ExpectSceneBehind(Take("loading"), "loading");
}

INSTANTIATE_TEST_SUITE_P(Windows, ResultScreensScreenshotTest,
                         ::testing::Values(Shot{"Landscape", 1280, 720}, Shot{"Portrait", 720, 1280}),
                         [](const ::testing::TestParamInfo<Shot>& i) { return std::string(i.param.name); });

}  // namespace
