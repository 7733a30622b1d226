// Ads as a player sees them in the window: banners over the level complete screen, then a rewarded
// video with its countdown and close control over everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "level/GameManager.h"
#include "level/MarlowindLevelComplete.h"
#include "platform/Platform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/services/ads/AdsModule.h"
#include "platform/ui/Text.h"
#include "scenes/FlowScenes.h"
#include "services/AdController.h"
#include "services/AdServices.h"
#include "services/AdmobManager.h"
#include "support/PngImage.h"
#include "support/XvfbServer.h"

namespace {

class AdScreenshot : public ::testing::Test {
protected:
    void TearDown() override {
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
    }
    void Frames(int n) { platform->engine().RunFrames(n); }
    PngImage Shot(const std::string& name) {
        const auto dir =
            std::filesystem::path(::testing::TempDir()) / ("coaster_ads_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        Frames(2);
        return PngImage::LoadKept(path, name);
    }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Platform> platform;
};

TEST_F(AdScreenshot, BannersAndARewardedVideoLookLikeAds) {
    xvfb = std::make_unique<XvfbServer>();
    if (!xvfb->Start()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    PlayerPrefs::UseMemoryOnly();
    PlayerPrefs::SetInt(LocalAdNetwork::kConsentChoiceKey, 1);
    platform = std::make_unique<Platform>(PlatformOptions{false, 960, 540});
    if (platform->headless()) GTEST_SKIP() << "no GL window on the private display";
    LocalAdNetwork& net = AdsModule::Get()->network();
    net.settings.latencyInFrames = true;  // the same answers as headless, frame for frame
    net.settings.latencyFrames = 2;
    net.settings.rewardedSeconds = 5.0f;
    RegisterFlowScenes();
    CreateAdServices();
    Frames(10);
    GameManager::levelScore = 1400;
    SceneManager::LoadScene("LevelComplete");
    Frames(2);
    AdController::instance->ShowBannerAd();  // the screen itself shows the medium rectangle
    Frames(8);

    // 1.5 px per dp at this size: the medium rectangle is 450 × 375 px at the bottom left, the banner
    // 480 × 75 px at the top centre (image rows count from the top).
    PngImage banners = Shot("ads_banners.png");
    ASSERT_FALSE(banners.empty());
    EXPECT_GT(banners.Share(20, 200, 430, 520, 0xE76F51, 30), 0.4) << "medium rectangle panel";
    EXPECT_GT(banners.Share(260, 6, 700, 70, 0x2A9D8F, 30), 0.4) << "standard banner panel";
    EXPECT_GT(banners.DistinctColours(0, 165, 450, 540), 6) << "the rectangle carries text and a badge";
    EXPECT_LT(banners.Share(500, 200, 940, 500, 0xE76F51, 30), 0.05) << "the rest is the game's screen";

    AdController::instance->ShowRewardAd(2);
    Frames(20);
    PngImage rewarded = Shot("ads_rewarded.png");
    ASSERT_FALSE(rewarded.empty());
    EXPECT_GT(rewarded.Share(60, 100, 900, 440, 0x2A9D8F, 30), 0.5) << "the video covers the screen";
    EXPECT_LT(rewarded.Share(20, 200, 430, 520, 0xE76F51, 30), 0.05) << "over the banners";
    EXPECT_GT(rewarded.DistinctColours(0, 0, 960, 540), 8) << "headline, countdown, progress and close";
    const auto* countdown = GameObject::Find("AdCountdown")->GetComponent<Text>();
    EXPECT_EQ(countdown->text.rfind("Reward in ", 0), 0u) << countdown->text;

    // The consent form, asked for again from the privacy options, sits above even a playing video.
    Adsetup2023::AdmobManager::instance->ShowPrivacyOptionsForm();
    Frames(6);
    ASSERT_TRUE(net.IsConsentFormShown());
    PngImage consent = Shot("ads_consent.png");
    ASSERT_FALSE(consent.empty());
    EXPECT_GT(consent.Share(340, 230, 620, 260, 0xF8F9FA, 20), 0.5) << "the dialog's light panel";
    EXPECT_GT(consent.Share(500, 392, 570, 452, 0x1A73E8, 30), 0.6) << "the consent button";
}

}  // namespace
