// The screens that show the medium rectangle, drawn in a real window: the ad in its corner and every
// button the player needs drawn in full beside it. The first run's consent dialog over the splash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarloWindMainMenu.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "menus/VideoController.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ads/AdsModule.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PresentationSceneParts.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"
#include "services/AdController.h"
#include "services/AdServices.h"
#include "services/AdmobManager.h"
#include "services/RateScript.h"
#include "support/PngImage.h"
#include "support/XvfbServer.h"

namespace {

uint32_t Hex(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

class AdLayoutScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
        RateScript::rateCount = 0;
    }

    // A window of this size with the game's scenes and, unless `firstRun`, the ad services as the first
    // scene makes them (consent given in an earlier run).
    bool Open(int w, int h, bool firstRun = false) {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        GameManager::levelScore = 0;
        GameManager::gameIsActive = GameManager::gameIsPause = false;
        MarlowindLevelSelection::selectedLevel = LevelThemeMountain::selectedLevel =
            LevelthemPark::selectedLevel = 0;
        VideoController::skipSplash = false;
        Time::timeScale = 1.0f;
        RateScript::rateCount = 0;  // no rating prompt
        // The system's notification prompt is another test's subject.
        ServiceSettings::current().notificationPermission = "granted";
        xvfb = std::make_unique<XvfbServer>();
        if (!xvfb->Start("1920x1080x24")) return false;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform = std::make_unique<Platform>(PlatformOptions{false, w, h});
        if (platform->headless()) return false;
        net = &AdsModule::Get()->network();
        net->settings.latencyInFrames = true;
        net->settings.latencyFrames = 2;
        net->settings.interstitialSeconds = 0.5f;
        RegisterGameScenes();
        if (!firstRun) {
            PlayerPrefs::SetInt(LocalAdNetwork::kConsentChoiceKey, 1);
            CreateAdServices();
            Frames(10);
        }
        return true;
    }
    // Long frames keep the software-rendered run short.
    void Frames(int n) { platform->engine().RunFrames(n, 0.05f); }
    void Seconds(float s) { platform->engine().RunSeconds(s, 0.05f); }
    // The entrance plays out; a full-screen ad it opened is closed like a player would.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            Seconds(0.8f);
            if (net->IsShowingFullScreen()) net->CloseFullScreen();
        }
        Frames(4);
    }
    PngImage Shot(const std::string& name) {
        const auto dir =
            std::filesystem::path(::testing::TempDir()) / ("coaster_adlayout_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        Frames(2);
        if (const char* keep = std::getenv("COASTER_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return PngImage::Load(path);
    }
    // Share of the middle of a screen rect (pixels from the bottom-left) drawn in this colour.
    static double ShareIn(const PngImage& img, const Rect& r, uint32_t hex, float inset = 0.25f) {
        const float dx = r.width * inset, dy = r.height * inset;
        const int x0 = static_cast<int>(r.xMin() + dx), x1 = static_cast<int>(r.xMax() - dx);
        const int y0 = img.height - static_cast<int>(r.yMax() - dy),
                  y1 = img.height - static_cast<int>(r.yMin() + dy);
        return img.Share(std::max(0, x0), std::max(0, y0), std::min(img.width, x1), std::min(img.height, y1),
                         hex, 40);
    }
    static Rect RectOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<RectTransform>()->GetWorldRect() : Rect();
    }
    // The medium rectangle in its corner, and each named button drawn in its own colour, not the ad's.
    void ExpectAdBesideButtons(const PngImage& img, const std::vector<const char*>& buttons) {
        ASSERT_FALSE(img.empty());
        auto* m = Adsetup2023::AdmobManager::instance;
        ASSERT_TRUE(m && m->_mediumBannerView);
        const float k = m->_mediumBannerView->GetHeightInPixels() / 250.0f;
        const Rect medium(0, 0, 300 * k, 250 * k);
        EXPECT_GT(ShareIn(img, medium, 0xE76F51, 0.1f), 0.4) << "the medium rectangle, bottom left";
        for (const char* name : buttons) {
            GameObject* go = GameObject::Find(name);
            ASSERT_NE(go, nullptr) << name;
            const Rect r = RectOf(name);
            EXPECT_FALSE(r.Overlaps(medium)) << name;
            // Pill buttons draw a "Face" over a clear hit area.
            Transform* face = go->transform()->Find("Face");
            const Image* drawn = (face ? face->gameObject() : go)->GetComponent<Image>();
            EXPECT_GT(ShareIn(img, r, Hex(drawn->color)), 0.4) << name << " drawn in full";
        }
    }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Platform> platform;
    LocalAdNetwork* net = nullptr;
};

#define OPEN_OR_SKIP(...) \
    if (!Open(__VA_ARGS__)) GTEST_SKIP() << "no X server or no GL window on it"

TEST_F(AdLayoutScreenshotTest, LevelCompleteAt1280x720) {
    OPEN_OR_SKIP(1280, 720);
    GameManager::levelScore = 1400;
    SceneManager::LoadScene("LevelComplete");
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_complete_1280x720.png"),
                          {"homeBtn", "ReteyBtn", "continueBtn", "watchVideoBtn"});
}

TEST_F(AdLayoutScreenshotTest, LevelFailedAt800x600) {
    OPEN_OR_SKIP(800, 600);
    SceneManager::LoadScene("LevelFailed");
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_failed_800x600.png"), {"homeBtn", "retryBtn", "watchVideoBtn"});
}

TEST_F(AdLayoutScreenshotTest, SettingsWithBothBannersAt1024x768) {
    OPEN_OR_SKIP(1024, 768);
    SceneManager::LoadScene("Settings");
    Settle();
    const PngImage img = Shot("adlayout_settings_1024x768.png");
    ExpectAdBesideButtons(img, {"LoadBack", "LoadHome", "music_Off", "OnLow", "OnMedium", "OnHigh"});
    const float k = Adsetup2023::AdmobManager::instance->_bannerView->GetHeightInPixels() / 50.0f;
    const Rect banner((img.width - 320 * k) * 0.5f, img.height - 50 * k, 320 * k, 50 * k);
    EXPECT_GT(ShareIn(img, banner, 0x2A9D8F, 0.1f), 0.4) << "the standard banner, top centre";
}

TEST_F(AdLayoutScreenshotTest, QuitPageAt1920x1080) {
    OPEN_OR_SKIP(1920, 1080);
    SceneManager::LoadScene("Menu");
    Settle();
    ASSERT_NE(MarloWindMainMenu::instance, nullptr);
    MarloWindMainMenu::instance->OnExitButtonClicked();
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_quit_1920x1080.png"), {"QuitYes", "QuitNo"});
}

TEST_F(AdLayoutScreenshotTest, PausePageAt1024x768) {
    OPEN_OR_SKIP(1024, 768);
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 2);
    MarlowindLevelSelection::selectedLevel = 2;
    SceneManager::LoadScene("InGame1");
    for (int i = 0; i < 400 && !GameManager::gameIsActive; ++i) Frames(1);
    ASSERT_TRUE(GameManager::gameIsActive);
    ASSERT_TRUE(GameManager::_instance);
    GameManager::_instance->PauseGame();
    Settle();
    ExpectAdBesideButtons(Shot("adlayout_pause_1024x768.png"),
                          {"playBtn", "retryBtn", "homeBtn", "closePause", "SOUNDON"});
}

TEST_F(AdLayoutScreenshotTest, LoadingAt1920x1080) {
    OPEN_OR_SKIP(1920, 1080);
    MarlowindLoading::nextlevel = "LevelSelection";
    SceneManager::LoadScene("Loading");
    for (int i = 0; i < 10 && !(MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj);
         ++i)
        Frames(1);
    ASSERT_TRUE(MarlowindLoading::instance && MarlowindLoading::instance->AsyncOperationObj);
    MarlowindLoading::instance->AsyncOperationObj->allowSceneActivation = false;  // hold the screen
    Frames(8);
    const PngImage img = Shot("adlayout_loading_1920x1080.png");
    ExpectAdBesideButtons(img, {});
    const float k = Adsetup2023::AdmobManager::instance->_mediumBannerView->GetHeightInPixels() / 250.0f;
    const Rect bar = RectOf("fillBar");
    EXPECT_FALSE(bar.Overlaps(Rect(0, 0, 300 * k, 250 * k)));
    EXPECT_GT(ShareIn(img, bar, 0xF4C542, 0.1f), 0.5) << "the progress bar fills in gold";
}

TEST_F(AdLayoutScreenshotTest, FirstRunConsentDialogOverTheSplash) {
    OPEN_OR_SKIP(1280, 720, true);
    SceneManager::LoadScene(0);
    for (int i = 0; i < 60 && !net->IsConsentFormShown(); ++i) Frames(1);
    ASSERT_TRUE(net->IsConsentFormShown());
    Seconds(2.0f);  // the splash's logo is up by now
    const PngImage img = Shot("adlayout_consent_splash.png");
    ASSERT_FALSE(img.empty());
    const Rect panel = RectOf("ConsentPanel");
    EXPECT_GT(ShareIn(img, panel, 0xF8F9FA, 0.3f), 0.6) << "the dialog's light panel, unobscured";
    EXPECT_GT(ShareIn(img, RectOf("ConsentAccept"), 0x1A73E8), 0.5) << "its consent button";
}

}  // namespace
