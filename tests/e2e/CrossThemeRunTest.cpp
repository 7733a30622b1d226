// One run of the game playing a theme-1 level and then a mountain level, through the real scenes and the
// player's inputs: the theme-1 level number left behind must not change how the mountain level drives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/GameStatics.h"
#include "level/GameManager.h"
#include "level/SpeedControl.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindCoasterSlection.h"
#include "menus/MarlowindLoading.h"
#include "menus/VideoController.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServiceSettings.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneRegistry.h"
#include "track/TrackSwitcher.h"

namespace {

class CrossThemeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        PlayerPrefs::UseMemoryOnly();
        ServiceSettings::current().notificationPermission = "granted";
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        RegisterGameScenes();
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
        ResetStatics();
    }
    static void ResetStatics() {
        ResetGameStatics();
    }

    // Plays one level with the careful driver in this process; `watch` runs after every frame in it.
    AutoplayResult Play(int theme, int level, const std::function<void()>& watch = {}) {
        AutoplayOptions o;
        o.theme = theme;
        o.levels = {level};
        o.out = &out;
        AutoplayDriver driver(o);
        for (int i = 0; i < 60 * 60 * 6 && !driver.done(); ++i) {
            platform->engine().Frame(1.0f / 60.0f);
            driver.Frame();
            if (watch && SceneManager::GetActiveScene().name == ThemeLevel::Scene(theme)) watch();
        }
        EXPECT_TRUE(driver.done()) << out.str();
        return driver.results().empty() ? AutoplayResult{} : driver.results()[0];
    }

    std::unique_ptr<Platform> platform;
    std::ostringstream out;
};

TEST_F(CrossThemeRunTest, ForksAfterThemeOnesSwitchLessonLevelTakeTheSwitch) {
    const AutoplayResult first = Play(1, 2);
    ASSERT_EQ(first.result, "complete") << out.str();
    ASSERT_EQ(MarlowindLevelSelection::selectedLevel, 2);

    int firstPosition = -1;
    bool switched = false;
    const AutoplayResult mountain = Play(2, 2, [&] {
        SpeedControl* sc = SpeedControl::_instance;
        if (!sc || !sc->tSwitcher) return;
        const int at = sc->tSwitcher->desiredPosition;
        if (firstPosition < 0) firstPosition = at;
        switched = switched || at != firstPosition;
    });
    EXPECT_TRUE(switched) << "the switch button moved the fork";
    EXPECT_EQ(mountain.result, "complete") << out.str();
    EXPECT_EQ(mountain.cause, "");
    // The park's fork in the same run.
    const AutoplayResult park = Play(3, 2);
    EXPECT_EQ(park.result, "complete") << out.str();
}

TEST_F(CrossThemeRunTest, MountainLevelAfterThemeOnesFirstLevelDrivesWithItsOwnCap) {
    const AutoplayResult first = Play(1, 1);
    ASSERT_EQ(first.result, "complete") << out.str();
    ASSERT_EQ(MarlowindLevelSelection::selectedLevel, 1);

    float cap = 0.0f, factor = 0.0f;
    const AutoplayResult mountain = Play(2, 2, [&] {
        if (SpeedControl* sc = SpeedControl::_instance; sc && cap == 0.0f) {
            cap = sc->cartMaxSpeed;
            factor = sc->cartSpeedCalculator;
        }
    });
    EXPECT_FLOAT_EQ(cap, 70.0f);
    EXPECT_FLOAT_EQ(factor, 30.0f);
    EXPECT_EQ(mountain.result, "complete") << out.str();
    // Played alone the level takes about 84 s; with theme 1's first-level cap it took over 93 s.
    EXPECT_LT(mountain.gameSeconds, 90.0) << out.str();
}

}  // namespace
