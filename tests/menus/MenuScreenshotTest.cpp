// The menu and settings screens drawn in a real window on a private X server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "menus/MarloWindMainMenu.h"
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

// Draws the menu and settings scenes in a real window and judges the captured images by colour
// shares, colour counts and brightness inside fixed rectangles. SetUp starts the private X server
// before the platform that opens a window on it, and skips the test when either is not available;
// TearDown releases them in the opposite order. Shot asks the renderer for a capture, runs frames
// and loads the resulting file. MeanBrightness averages the three colour channels over a rectangle
// whose right and bottom edges are excluded, and returns 0 for an empty one.
double MeanBrightness(const PngImage& img, int x0, int y0, int x1, int y1) {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint8_t* p = img.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return n ? sum / n : 0.0;
}

class MenuScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        RateScript::rateCount = 0;  // no rating prompt over the menu
        Time::timeScale = 1.0f;
        xvfb = std::make_unique<XvfbServer>();
        if (!xvfb->Start()) GTEST_SKIP() << "Xvfb is not installed or did not start";
        // SDL reads this variable when its video system starts, so it has to be set before the
        // platform is created.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform = std::make_unique<Platform>(PlatformOptions{false, 640, 360});
        if (platform->headless()) GTEST_SKIP() << "no GL window on the private display";
        RegisterFlowScenes();
        // The process id keeps test processes running side by side from overwriting each other's
        // images.
        dir = std::filesystem::path(::testing::TempDir()) / ("coaster_menu_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, and platform is still null when the X server
        // did not start.
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
    }
    // Long frames keep the software-rendered run short.
    void Seconds(float s) { platform->engine().RunSeconds(s, 0.05f); }
    PngImage Shot(const std::string& name) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        // The capture is taken as frames are drawn, so frames have to run between the request and
        // the load.
        platform->engine().RunFrames(2, 0.05f);
        return PngImage::LoadKept(path, name);
    }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Platform> platform;
    std::filesystem::path dir;
};

TEST_F(MenuScreenshotTest, MenuShowsItsButtonsOverTheParkAndDimsBehindTheQuitPage) {
    SceneManager::LoadScene("Menu");
    Seconds(2.5f);
    PngImage menu = Shot("menu.png");
    ASSERT_FALSE(menu.empty());
    EXPECT_GT(menu.DistinctColours(0, 0, menu.width, menu.height), 200);
    // The rectangles are pixels of the 640 by 360 window made in SetUp; a different window size or
    // layout would move what they cover.
    EXPECT_GT(menu.Share(80, 105, 140, 128, 0x2DC653, 40), 0.5) << "the green Play button, top of the column";
    EXPECT_GT(menu.Share(20, 55, 360, 90, 0xFFC300, 48), 0.1) << "the gold title, below the top banner strip";
    const uint8_t* sky = menu.At(560, 60);
    // Pixels are stored red, green, blue, so this asks for more blue than red.
    EXPECT_GT(sky[2], sky[0]) << "sky behind the coin badge's row";

    ASSERT_NE(MarloWindMainMenu::instance, nullptr);
    MarloWindMainMenu::instance->OnExitButtonClicked();
    Seconds(0.2f);
    PngImage quit = Shot("quit.png");
    ASSERT_FALSE(quit.empty());
    // The page keeps right of where the medium rectangle it shows goes.
    EXPECT_GT(quit.Share(380, 176, 560, 188, 0x1C2E4A, 24), 0.8) << "the quit panel on the right";
    // Comparing the same rectangle in both shots keeps the check independent of how bright the
    // park itself is.
    EXPECT_LT(MeanBrightness(quit, 200, 120, 320, 150), 0.6 * MeanBrightness(menu, 200, 120, 320, 150))
        << "the park is dimmed behind the page";

    // The quit page is closed first so that its panel and dimming do not end up in the about
    // page's image.
    MarloWindMainMenu::instance->QuitNo();
    MarloWindMainMenu::instance->AboutUs();
    Seconds(0.8f);  // the panel pops in
    PngImage about = Shot("about.png");
    ASSERT_FALSE(about.empty());
    EXPECT_GT(about.Share(200, 84, 440, 90, 0x3A86FF, 30), 0.6) << "the about page's blue band";
}

TEST_F(MenuScreenshotTest, SettingsShowsTheSoundFaceAndTheQualityRow) {
    SceneManager::LoadScene("Settings");
    Seconds(1.5f);
    PngImage img = Shot("settings.png");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(img.DistinctColours(0, 0, img.width, img.height), 40);
    // Sound on: the green face that turns it off, right of the "Sound" label; the title and the panel
    // keep right of where the medium rectangle the screen shows goes.
    EXPECT_GT(img.Share(470, 140, 560, 155, 0x2DC653, 40), 0.5);
    EXPECT_GT(img.Share(380, 65, 560, 100, 0xFFC300, 48), 0.1) << "the gold title";
}

}  // namespace
