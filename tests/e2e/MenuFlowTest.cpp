// The menus end to end: the real scenes, headless, reached only by taps as a player would make them,
// from the splash through the menu, the theme and level selection and the coaster selection into a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameStatics.h"
#include "level/CurrentCoasterCart.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/MarlowindLoading.h"
#include "menus/VideoController.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"

namespace {

class MenuFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        PlayerPrefs::UseMemoryOnly();
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        RegisterGameScenes();
        loadedId_ = SceneManager::AddSceneLoaded([this](const Scene& s) { loaded.push_back(s.name); });
    }
    void TearDown() override {
        SceneManager::RemoveSceneLoaded(loadedId_);
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
        ResetStatics();
    }
    static void ResetStatics() {
        ResetGameStatics();
    }

    ScriptedInputBackend& input() { return *platform->scripted(); }
    void Frames(int n) { platform->engine().RunFrames(n); }
    void Seconds(float s) { platform->engine().RunSeconds(s); }
    static std::string Active() { return SceneManager::GetActiveScene().name; }
    static bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }

    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        const int frames = static_cast<int>(maxSeconds * 60.0f);
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }
    bool RunUntilScene(const std::string& scene, float maxSeconds = 5.0f) {
        return RunUntil([&] { return Active() == scene; }, maxSeconds);
    }

    // Waits until the named control is on screen and has stopped moving (buttons drop and slide in),
    // then taps it once, as a player would, and runs the frame that handles the tap.
    void TapWhenSettled(const std::string& name, float maxSeconds = 6.0f) {
        std::optional<Vector2> last;
        int still = 0;
        const bool settled = RunUntil(
            [&] {
                const auto p = ScriptedInputBackend::ScreenPointOf(name);
                still = p && last && Vector2::Distance(*p, *last) < 0.5f ? still + 1 : 0;
                last = p;
                return still >= 6;
            },
            maxSeconds);
        ASSERT_TRUE(settled) << name << " never settled on screen (in scene " << Active() << ")";
        ASSERT_TRUE(input().Tap(name)) << name;
        Frames(1);
    }

    // The first start asks for ad consent and the notification permission, later visits may ask for a
    // rating: a player answers them.
    void AnswerDialogs() {
        // The consent form follows the ad network's consent check, a moment after the menu opens.
        RunUntil([] { return Shown("ConsentForm") || Shown("RatePopUp") || Shown("PermissionDialog"); }, 3.0f);
        if (Shown("PermissionDialog")) TapWhenSettled("PermissionAllow");
        if (Shown("ConsentForm")) TapWhenSettled("ConsentAccept");
        if (Shown("RatePopUp")) TapWhenSettled("CloseRateBtn");
        Frames(2);
    }

    // From the menu to the coaster selection of theme 1's level `level` (unlocked, on the first page).
    void MenuToCoasterSelection(int level) {
        ASSERT_TRUE(RunUntilScene("Menu", 10.0f)) << Active();
        AnswerDialogs();
        TapWhenSettled("LoadOnPlay");
        ASSERT_TRUE(RunUntilScene("LevelSelection", 2.0f)) << "Play leads to the theme selection";
        TapWhenSettled("ClassicBtn");
        ASSERT_TRUE(RunUntil([] { return Shown("newtheme"); }, 1.0f)) << "the classic theme's levels show";
        EXPECT_FALSE(Shown("modeselection"));
        TapWhenSettled("Level" + std::to_string(level));
        ASSERT_TRUE(RunUntilScene("CoasterSelection", 0.5f)) << "a level tile opens the coaster selection";
        Frames(1);  // the screen starts
        ASSERT_NE(MarlowindCoasterSlection::_instance, nullptr);
    }

    // From the level scene back to the menu through the pause page's home button.
    void LevelToMenu() {
        TapWhenSettled(LevelHud::pauseButton, 25.0f);  // the HUD shows once the opening is over
        ASSERT_TRUE(RunUntil([] { return Shown(LevelHud::pausePage); }, 1.0f)) << "pause opens its page";
        // Pausing shows a full-screen ad over the page; its close control comes after a few seconds.
        if (RunUntil([] { return Shown("AdCloseButton"); }, 10.0f)) TapWhenSettled("AdCloseButton");
        TapWhenSettled("homeBtn", 2.0f);
        ASSERT_TRUE(RunUntilScene("Menu", 3.0f)) << "home leads to the menu";
        EXPECT_EQ(Time::timeScale, 1.0f) << "leaving the pause page gives the game its time back";
    }

    bool Loaded(const std::string& scene) const {
        return std::find(loaded.begin(), loaded.end(), scene) != loaded.end();
    }

    std::unique_ptr<Platform> platform;
    std::vector<std::string> loaded;  // scene names in load order

private:
    int loadedId_ = 0;
};

TEST_F(MenuFlowTest, FreshInstallPlaysTheSplashAndTheIntroOnceThenGoesStraightIntoTheLevel) {
    SceneManager::LoadScene(0);
    Frames(1);
    ASSERT_EQ(Active(), "Start");
    Seconds(VideoController::kVideoLength - 0.2f);
    EXPECT_EQ(Active(), "Start") << "the splash plays its full length";
    ASSERT_TRUE(RunUntilScene("Loading", 1.0f));
    ASSERT_NO_FATAL_FAILURE(MenuToCoasterSelection(1));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectTheme), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 1);
    EXPECT_EQ(MarlowindCoasterSlection::_instance->continueIndx, 1) << "the first coaster is on display";

    TapWhenSettled("continueBtn");
    ASSERT_TRUE(RunUntilScene("Entro_00", 1.0f)) << "the first ride of a theme plays its intro";
    Seconds(9.5f);
    EXPECT_FALSE(Shown("Skip")) << "skip waits ten seconds";
    TapWhenSettled("Skip", 2.0f);
    ASSERT_TRUE(RunUntilScene("Loading", 1.0f));
    ASSERT_TRUE(RunUntilScene("InGame1", 10.0f));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Intro), 1) << "the intro counts as seen";
    ASSERT_NE(GameManager::_instance, nullptr);

    // Second ride: home, and the same way in again; no intro this time.
    ASSERT_NO_FATAL_FAILURE(LevelToMenu());
    loaded.clear();
    ASSERT_NO_FATAL_FAILURE(MenuToCoasterSelection(1));
    TapWhenSettled("continueBtn");
    ASSERT_TRUE(RunUntilScene("InGame1", 10.0f));
    EXPECT_FALSE(Loaded("Entro_00"));
    const std::vector<std::string> road = {"LevelSelection", "CoasterSelection", "Loading", "InGame1"};
    EXPECT_EQ(loaded, road) << "the scenes after the menu";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Intro), 1);
}

TEST_F(MenuFlowTest, ExactlyThePriceBuysTheThirdCoasterWhichThenRidesInTheLevel) {
    VideoController::skipSplash = true;
    PlayerPrefs::SetInt(PrefKeys::Intro, 1);  // the theme's intro was seen on an earlier ride
    SceneManager::LoadScene(0);
    ASSERT_NO_FATAL_FAILURE(MenuToCoasterSelection(1));
    MarlowindCoasterSlection* screen = MarlowindCoasterSlection::_instance;
    ASSERT_GE(screen->allCost.size(), 3u);
    const int price = screen->allCost[2];
    ASSERT_GT(price, 0);
    PlayerPrefs::SetInt(PrefKeys::totalMoney, price);

    for (int k = 2; k <= 3; ++k) {
        TapWhenSettled("nextBtn");
        EXPECT_EQ(screen->continueIndx, k);
        Seconds(1.1f);  // the arrows rest while the model slides in
    }
    ASSERT_EQ(screen->continueIndx, 3);
    EXPECT_EQ(screen->CoasterCostText->text, std::to_string(price));
    EXPECT_FALSE(Shown("continueBtn")) << "a locked coaster cannot be ridden";
    TapWhenSettled("buyBtn");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 0);
    EXPECT_TRUE(MarlowindCoasterSlection::IsOwned(3));
    EXPECT_EQ(screen->totalCoinsTxt->text, "0");
    EXPECT_FALSE(Shown("buyBtn"));

    TapWhenSettled("continueBtn");
    ASSERT_TRUE(RunUntilScene("Loading", 1.0f)) << "the intro was seen: straight to the loading screen";
    ASSERT_TRUE(RunUntilScene("InGame1", 10.0f));
    Seconds(0.5f);
    CurrentCoasterCart* models = CurrentCoasterCart::instance;
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->shownIndex, 2);
    for (size_t i = 0; i < models->allCoasters.size(); ++i)
        EXPECT_EQ(models->allCoasters[i]->activeSelf(), i == 2) << "model " << i;
    EXPECT_EQ(models->allCoasters[2]->name, "Coaster3");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 0);
}

}  // namespace
