#include <gtest/gtest.h>

#include "level/LevelFlowFixture.h"
#include "level/LevelManager.h"
#include "track/Track.h"

namespace {

class GameManagerTest : public LevelFlowFixture {};

// ---- Opening delay -------------------------------------------------------------------------------------

struct GmOpeningCase {
    int theme, level;
    const char* content;
    float delay;  // s until StartGame
};

// googletest wants one fixture class per suite, so each table of cases has its own class beside
// the plain GameManagerTest.
class GameManagerOpening : public LevelFlowFixture, public ::testing::WithParamInterface<GmOpeningCase> {};

TEST_P(GameManagerOpening, StartGameRunsAfterTheOpeningDelay) {
    const auto& c = GetParam();
    WriteLevel(c.content);
    Choose(c.theme, c.level);
    Build();
    // Stops the test here if no content was loaded, since the next line reads through the pointer.
    ASSERT_TRUE(gm->lvl) << c.content;
    EXPECT_EQ(gm->lvl->name, c.content);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(GameManager::gameIsActive);
    // Together with the 0.2 s below this brackets the delay: for 17 s the HUD must still be hidden
    // at 16.9 s and shown at 17.1 s.
    Seconds(c.delay - 0.1f);
    EXPECT_FALSE(hud->activeSelf()) << "StartGame ran early";
    Seconds(0.2f);
    EXPECT_TRUE(hud->activeSelf()) << "StartGame did not run";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Levels, GameManagerOpening,
                         ::testing::Values(
                             //          theme level content    delay
                             GmOpeningCase{1, 1, "level1n", 17.0f}, GmOpeningCase{1, 2, "level2n", 6.0f},
                             GmOpeningCase{2, 1, "level1w", 6.0f}, GmOpeningCase{3, 1, "level1", 6.0f},
                             GmOpeningCase{2, 9, "level6w", 6.0f}));
// clang-format on

TEST_F(GameManagerTest, FirstLevelShowsTheOpeningCameraAndOtherLevelsTheCartCamera) {
    WriteLevel("level1n");
    Choose(1, 1);
    Build();
    // The two cameras are switched differently: the main one by enabling its Camera component, the
    // cart one by activating its whole object. The checks have to look at the matching property.
    EXPECT_TRUE(mainCam->GetComponent<Camera>()->enabled());
    EXPECT_FALSE(cartCam->activeSelf());
    // Just past the 17 s opening that theme 1 level 1 has; the other openings tested last 6 s.
    Seconds(17.1f);
    EXPECT_FALSE(mainCam->GetComponent<Camera>()->enabled()) << "StartGame leaves the train camera";
}

TEST_F(GameManagerTest, LaterLevelsStartOnTheCartCamera) {
    WriteLevel("level4n");
    Choose(1, 4);
    Build();
    // No time has to pass here: the frame run inside Build is enough to put the cart camera in
    // charge.
    EXPECT_FALSE(mainCam->GetComponent<Camera>()->enabled());
    EXPECT_TRUE(cartCam->activeSelf());
}

// ---- Content and level numbers -------------------------------------------------------------------------

TEST_F(GameManagerTest, TrainGoesOnTheMainTrackOfTheContent) {
    WriteLevel("level2n");
    Choose(1, 2);
    Build();
    ASSERT_TRUE(gm->levelManager);
    ASSERT_TRUE(gm->mainTrack);
    EXPECT_EQ(gm->mainTrack->gameObject()->name, "TrackMain");
    // levelToLoad picks the content and currentLevel is the level being played. They agree here,
    // but part ways for theme 2 level 9, whose content number is 6.
    EXPECT_EQ(gm->levelToLoad, 2);
    EXPECT_EQ(gm->currentLevel, 2);
}

TEST_F(GameManagerTest, ThemeTwoLevelNinePlaysLevelSixContentAndLimitButPaysForNine) {
    // Only level 6's file exists in the scratch folder, so the level can load only if 9 is mapped
    // to 6 first. The suffix goes with the theme: "n" for theme 1, "w" for theme 2, none for theme
    // 3.
    WriteLevel("level6w");
    Choose(2, 9);
    Build();
    ASSERT_TRUE(gm->lvl);
    EXPECT_EQ(gm->lvl->name, "level6w");
    EXPECT_EQ(gm->levelToLoad, 6);
    EXPECT_FLOAT_EQ(timer->Minutes, 3.0f);  // 3:40, level 6's limit
    EXPECT_FLOAT_EQ(timer->Seconds, 40.0f);
    Seconds(6.05f);
    // Theme 2's rewards in the table below are 5000 times the level, so 45000 is 9 x 5000 and
    // shows that the played level, not the content's 6, sets the pay.
    EXPECT_EQ(GameManager::levelScore, 45000);
    EXPECT_EQ(timerText->text, "3:39");
}

TEST_F(GameManagerTest, MissingContentEndsTheLevelThroughTheLoadingScreen) {
    Choose(1, 7);  // no level7n file
    LogCapture log;
    Build();
    Frames(1);
    // The controller doesn't load the menu itself: it loads the loading scene and leaves the
    // destination in nextlevel.
    EXPECT_TRUE(Loaded("Loading"));
    EXPECT_EQ(MarlowindLoading::nextlevel, "Menu");
}

TEST_F(GameManagerTest, TestModeForcesThemeOne) {
    WriteLevel("level3n");
    // Theme 2 is stored on purpose so that the change to 1 can be seen. With theme 2 still in
    // force the content name would end in "w", and only level3n is written.
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, 2);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, 3);
    {
        BuildScope scope;
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Build isn't used here because it runs the first frame before returning, and the flag has
        // to be set before the controller starts.
        gm->isTestMode = true;
    }
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectTheme), 1);
    ASSERT_TRUE(gm->lvl);
    EXPECT_EQ(gm->lvl->name, "level3n");
}

TEST_F(GameManagerTest, CartMainSpeedFollowsTheMainTrackBrakesOutsideThemeOne) {
    WriteLevel("level2w");
    Choose(2, 2);
    Build();
    // The value is changed after Build and read one frame later, so the test shows that the speed
    // is copied while the level runs and not just at the start.
    gm->mainTrack->brakes->targetSpeed = 42.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(gm->cartMainSpeed, 42.0f);
}

TEST_F(GameManagerTest, CartMainSpeedKeepsItsSceneValueInThemeOne) {
    WriteLevel("level2n");
    Choose(1, 2);
    Build();
    // Two different values tell the outcomes apart: 5 means the field was left alone, 42 would
    // mean the brakes' speed was copied over it.
    gm->cartMainSpeed = 5.0f;
    gm->mainTrack->brakes->targetSpeed = 42.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(gm->cartMainSpeed, 5.0f);
}

// ---- Rewards -------------------------------------------------------------------------------------------

struct GmRewardCase {
    int theme, level, reward;
    bool active, timerShown;
};

class GameManagerRewards : public LevelFlowFixture, public ::testing::WithParamInterface<GmRewardCase> {};

TEST_P(GameManagerRewards, CheckLevelSetsRewardActivityAndTimer) {
    const auto& c = GetParam();
    // A value no row expects, so a reward that was never assigned shows up as -7 instead of
    // passing by chance.
    GameManager::levelScore = -7;
    // The file name comes from the controller's own mapping, so a row names the level played and
    // the right content is written even where the two numbers differ.
    WriteLevel(GameManager::ContentName(c.theme, GameManager::ContentLevel(c.theme, c.level)));
    Choose(c.theme, c.level);
    Build();
    // The reward, activity and timer are read 0.05 s after the opening ends, which is 17 s for
    // theme 1 level 1 and 6 s for the other rows.
    Seconds(c.theme == 1 && c.level == 1 ? 17.05f : 6.05f);
    EXPECT_EQ(GameManager::levelScore, c.reward);
    EXPECT_EQ(GameManager::levelMoney, c.reward);
    EXPECT_EQ(GameManager::gameIsActive, c.active);
    EXPECT_EQ(timerObj->activeSelf(), c.timerShown);
    // The first acceleration help belongs to level 1 of themes 1 and 3. Those are also the rows
    // where the level is still inactive and the timer hidden after the opening.
    EXPECT_EQ(gm->firstAccelHelp, c.theme != 2 && c.level == 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GameManagerRewards,
                         ::testing::Values(
                             //         theme level reward active timer
                             GmRewardCase{1, 1, 1000, false, false}, GmRewardCase{1, 2, 1200, true, true},
                             GmRewardCase{1, 3, 1400, true, true}, GmRewardCase{1, 4, 1500, true, true},
                             GmRewardCase{1, 5, 1800, true, true}, GmRewardCase{1, 6, 2100, true, true},
                             GmRewardCase{1, 7, 2500, true, true}, GmRewardCase{1, 8, 2600, true, true},
                             GmRewardCase{1, 9, 2800, true, true}, GmRewardCase{1, 10, 3000, true, true},
                             GmRewardCase{3, 1, 1000, false, false}, GmRewardCase{3, 6, 2100, true, true},
                             GmRewardCase{3, 10, 3000, true, true}, GmRewardCase{2, 1, 5000, true, true},
                             GmRewardCase{2, 7, 35000, true, true}, GmRewardCase{2, 10, 50000, true, true}));
// clang-format on

TEST_F(GameManagerTest, LevelOutsideTheTableKeepsThePreviousReward) {
    WriteLevel("level11n");
    // Level 11 has no reward of its own, so the seeded 1234 must survive the opening unchanged;
    // the timer stays hidden as well.
    GameManager::levelScore = 1234;
    Choose(1, 11);
    Build();
    Seconds(6.05f);
    EXPECT_EQ(GameManager::levelScore, 1234);
    EXPECT_FALSE(timerObj->activeSelf());
}

TEST_F(GameManagerTest, ThemeThreeLevelSixShowsThreeMinutesWhateverTheTableSaid) {
    WriteLevel("level6");
    Choose(3, 6);
    Build();
    Seconds(6.05f);
    // Unlike the other countdowns tested, which have already lost a second by this moment, this
    // one still reads its full time and reaches 2:59 a second later.
    EXPECT_EQ(timerText->text, "3:00");
    EXPECT_EQ(GameManager::levelScore, 2100);
    Seconds(1.0f);
    EXPECT_EQ(timerText->text, "2:59");
}

// ---- Completion and unlocks ----------------------------------------------------------------------------

struct GmUnlockCase {
    int theme, level;
    // Both groups hold the same four counters in the same order: levels unlocked in themes 1, 2
    // and 3, then the highest unlocked theme.
    int levels, mountain, park, unlockTheme;                  // before
    int wantLevels, wantMountain, wantPark, wantUnlockTheme;  // after
};

class GameManagerUnlocks : public LevelFlowFixture, public ::testing::WithParamInterface<GmUnlockCase> {};

TEST_P(GameManagerUnlocks, LevelCompleteRaisesUnlocks) {
    const auto& c = GetParam();
    WriteLevel(GameManager::ContentName(c.theme, GameManager::ContentLevel(c.theme, c.level)));
    Choose(c.theme, c.level);
    // All four counters are stored before Build, so the controller finds the row's values whether
    // it reads them at the start or on completion.
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, c.levels);
    PlayerPrefs::SetInt(PrefKeys::unlockLevelsMountain, c.mountain);
    PlayerPrefs::SetInt(PrefKeys::unlockLevelspark, c.park);
    PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, c.unlockTheme);
    Build();
    // Parking is reported while the opening is still running; completion doesn't wait for
    // StartGame. The result screen follows 2 s later, hence the checks at 1.9 s and 2.1 s.
    gm->CartParked();
    Seconds(1.9f);
    EXPECT_FALSE(Loaded("LevelComplete"));
    Seconds(0.2f);
    EXPECT_TRUE(Loaded("LevelComplete"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevels), c.wantLevels);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevelsMountain), c.wantMountain);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevelspark), c.wantPark);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Unlock_Theme), c.wantUnlockTheme);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, GameManagerUnlocks,
    ::testing::Values(
        //         t  L  lv mt pk UT    lv mt pk UT
        GmUnlockCase{1, 3, 3, 0, 0, 1, 4, 0, 0, 2},  // newest level unlocks the next; 4 opens theme 2
        GmUnlockCase{1, 2, 4, 0, 0, 2, 4, 0, 0, 2},  // replaying an older level unlocks nothing
        GmUnlockCase{1, 1, 5, 0, 0, 1, 5, 0, 0, 2},  // theme 2 opens on any theme-1 completion once due
        GmUnlockCase{1, 2, 2, 0, 0, 1, 3, 0, 0, 1},  // too few levels for theme 2
        GmUnlockCase{2, 3, 4, 3, 0, 2, 4, 4, 0, 3},  // theme 2's fourth level opens theme 3
        GmUnlockCase{2, 9, 4, 9, 0, 2, 4, 10, 0, 3},  // theme 2 level 9 counts as 9, not its content's 6
        GmUnlockCase{3, 5, 4, 4, 5, 3, 4, 4, 6, 3},  // theme 3 with everything open stays at 3
        GmUnlockCase{3, 5, 4, 3, 5, 3, 4, 3, 6, 3},  // never lowered, even short of the theme-3 rule
        GmUnlockCase{1, 4, 4, 4, 0, 3, 5, 4, 0, 3}));  // theme 1 below the unlocked theme changes none

TEST_F(GameManagerTest, LastLevelOfAThemeReturnsToTheMenuAndPaysNothing) {
    WriteLevel("level10n");
    Choose(1, 10);
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 10);
    Build();
    // The opening is played out first so that level 10's reward of 3000 has been set; a total of 0
    // at the end then means it was not paid out.
    Seconds(6.05f);
    gm->CartParked();
    // One frame is enough, as the last level skips the 2 s wait that other completions have.
    Frames(1);
    EXPECT_TRUE(Loaded("Loading"));
    EXPECT_EQ(MarlowindLoading::nextlevel, "Menu");
    EXPECT_FALSE(Loaded("LevelComplete"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevels), 10);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 0);
}

TEST_F(GameManagerTest, ParkingAfterAFailureShowsTheFailedScreen) {
    WriteLevel("level3n");
    Choose(1, 3);
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 3);
    Build();
    // The flag alone turns the parking path from completion to failure, with the same 2 s wait.
    // Without it, level 3 with 3 levels unlocked would raise the counter to 4, as the first unlock
    // row shows.
    gm->isLevelFailed = true;
    gm->CartParked();
    Seconds(2.1f);
    EXPECT_TRUE(Loaded("LevelFailed"));
    EXPECT_FALSE(Loaded("LevelComplete"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevels), 3);
}

// ---- Failure -------------------------------------------------------------------------------------------

TEST_F(GameManagerTest, CrashLoadsTheFailedScreenTwoSecondsLater) {
    WriteLevel("level3n");
    Choose(1, 3);
    Build();
    Seconds(6.05f);
    // Makes sure the level was active beforehand, so the false below is the work of LevelFailed
    // and not left from the opening.
    ASSERT_TRUE(GameManager::gameIsActive);
    gm->LevelFailed();
    EXPECT_FALSE(GameManager::gameIsActive);
    EXPECT_FALSE(hud->activeSelf());
    gm->LevelFailed();  // a second failure repeats harmlessly
    Seconds(1.9f);
    EXPECT_FALSE(Loaded("LevelFailed"));
    Seconds(0.2f);
    EXPECT_TRUE(Loaded("LevelFailed"));
}

// ---- Station stop --------------------------------------------------------------------------------------

TEST_F(GameManagerTest, StationStopHidesTheHudForSixSecondsAndHidesTheStopMarkers) {
    WriteLevel("level3n");
    Choose(1, 3);
    GameObject* stop = nullptr;
    GameObject* station = nullptr;
    {
        // The tagged markers are made before Build so that they are already in the scene when the
        // controller starts.
        BuildScope scope;
        stop = GameObject::Create("Stop");
        stop->tag = "stop1";
        station = GameObject::Create("StationTrigger");
        station->tag = "station1";
    }
    Build();
    Seconds(6.05f);
    gm->ReachedStation();
    EXPECT_FALSE(hud->activeSelf());
    // Cleared by hand so that the true checked after the stop must have been set by the stop's
    // end.
    GameManager::gameIsActive = false;
    Seconds(5.9f);
    EXPECT_FALSE(hud->activeSelf());
    // The markers stay visible for the whole stop and go only when the HUD returns, between 5.9 s
    // and 6.1 s.
    EXPECT_TRUE(stop->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(GameManager::gameIsActive);
    EXPECT_FALSE(stop->activeSelf());
    EXPECT_FALSE(station->activeSelf());
    EXPECT_FALSE(Loaded("LevelFailed"));
}

TEST_F(GameManagerTest, WrongTrackStopEndsOnTheFailedScreen) {
    WriteLevel("level3n");
    Choose(1, 3);
    Build();
    Seconds(6.05f);
    // The same six-second stop as above, but with the failure flag set it ends on the failed
    // screen instead of handing control back.
    gm->isLevelFailed = true;
    gm->ReachedStation();
    Seconds(6.1f);
    EXPECT_TRUE(Loaded("LevelFailed"));
}

// ---- Pause ---------------------------------------------------------------------------------------------

TEST_F(GameManagerTest, PauseFreezesTheCountdownUntilResumed) {
    WriteLevel("level3n");  // 2:10
    Choose(1, 3);
    Build();
    Seconds(6.05f);
    EXPECT_EQ(timerText->text, "2:09");
    gm->PauseGame();
    EXPECT_TRUE(pausePage->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(GameManager::gameIsPause);
    // Five seconds of engine time must cost nothing: the text stays at 2:09 and reads 2:08 only
    // after one more second once resumed.
    Seconds(5.0f);
    EXPECT_EQ(timerText->text, "2:09");
    gm->PauseOnQuit();  // paused: resumes
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(pausePage->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(timerText->text, "2:08");
}

TEST_F(GameManagerTest, PauseOnQuitTogglesWhileDriving) {
    WriteLevel("level3n");
    Choose(1, 3);
    Build();
    Seconds(6.05f);
    // While driving, the same call first pauses and then resumes, deciding by the current state.
    // Resuming this way also hides the pause page, which ResumeGame does not.
    gm->PauseOnQuit();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(pausePage->activeSelf());
    gm->PauseOnQuit();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(pausePage->activeSelf());
}

TEST_F(GameManagerTest, PauseOnQuitDuringTheOpeningShowsTheHudAndKeepsTimeRunning) {
    WriteLevel("level3n");
    Choose(1, 3);
    Build();
    // The opening hasn't finished, so the level is neither active nor paused. The call then acts
    // like a resume: the HUD appears ahead of StartGame and no pause page opens.
    gm->PauseOnQuit();
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(pausePage->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(GameManagerTest, ResumeGameRestoresTimeButLeavesThePausePage) {
    WriteLevel("level3n");
    Choose(1, 3);
    Build();
    gm->PauseGame();
    // Restores time and sets the level active, even though the opening is still running here. The
    // page is left for the caller to hide.
    gm->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(GameManager::gameIsActive);
    EXPECT_TRUE(pausePage->activeSelf());
}

// ---- Cameras -------------------------------------------------------------------------------------------

TEST_F(GameManagerTest, ChangeCamSwapsMainAndDriverCameras) {
    WriteLevel("level3n");
    Choose(1, 3);
    GameObject* driver = nullptr;
    {
        BuildScope scope;
        driver = GameObject::Create("DriverCam");
        driver->tag = "driverCam";
        // Starts disabled so that exactly one of the two cameras is on before the first swap.
        driver->AddComponent<Camera>()->SetEnabled(false);
    }
    Build();
    // Level 3 starts on the cart camera with the main one off, so it is switched on here to give
    // the swap a known starting side.
    mainCam->GetComponent<Camera>()->SetEnabled(true);
    gm->ChangeCam();
    EXPECT_FALSE(mainCam->GetComponent<Camera>()->enabled());
    EXPECT_TRUE(driver->GetComponent<Camera>()->enabled());
    // camIndx follows the view: 2 for the driver camera, back to 1 for the main one.
    EXPECT_EQ(gm->camIndx, 2);
    gm->ChangeCam();
    EXPECT_TRUE(mainCam->GetComponent<Camera>()->enabled());
    EXPECT_FALSE(driver->GetComponent<Camera>()->enabled());
    EXPECT_EQ(gm->camIndx, 1);
}

TEST_F(GameManagerTest, InstanceIsClearedWithItsController) {
    WriteLevel("level3n");
    Choose(1, 3);
    Build();
    EXPECT_EQ(GameManager::_instance, gm);
    Object::Destroy(gm->gameObject());
    // Gives the engine a frame to carry out the destruction before the static is read. From here
    // on gm must not be used, only the static pointer.
    Frames(1);
    EXPECT_EQ(GameManager::_instance, nullptr);
}

}  // namespace
