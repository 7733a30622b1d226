// The driver on the real level scene of the small test ride, with the train, HUD and presentation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Autoplay.h"
#include "content/LevelContentBuilder.h"
#include "level/DriveSceneParts.h"
#include "level/FlowSceneFixture.h"
#include "level/PrefKeys.h"
#include "presentation/CameraTilt.h"
#include "scenes/LevelScene.h"
#include "track/TrackCart.h"

namespace {

// Theme 1 level 3: a station stop, a speed check, a switch whose first position is the wrong track,
// the AI-cart popup, then the park with the AI cart standing beyond it. Flat and above the ground, so only
// the driving decides.
constexpr const char* kTestRide = R"({
  "start": {"position": [0, 0, 0]},
  "zones": {"acceleration": {"targetSpeed": 0, "maxForce": 40, "direction": "Forward"},
            "brakes": {"targetSpeed": 0, "maxForce": 40, "direction": "Both"}},
  "pieces": [
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 20]}}, {"end": {"position": [0, 0, 20]}},
    {"end": {"position": [0, 0, 20]}}, {"end": {"position": [0, 0, 20]}}, {"end": {"position": [0, 0, 20]}},
    {"end": {"position": [0, 0, 20]}}, {"end": {"position": [0, 0, 40]}, "outOfTrack": "EndStop"}
  ],
  "branches": [{"name": "WrongTrack", "from": 5, "pieces": [
    {"end": {"position": [8, 0, 14], "euler": [0, 40, 0]}},
    {"end": {"position": [0, 0, 30]}, "outOfTrack": "EndStop"}]}],
  "switch": {"piece": 5, "alternatives": ["WrongTrack", "main"], "side": "End"},
  "triggers": [
    {"name": "speedCheck", "at": {"piece": 3, "t": 0.5}},
    {"name": "canSwitch", "at": {"piece": 4, "t": 0.2}},
    {"name": "cannotSwitch", "at": {"piece": 6, "t": 0.5}},
    {"name": "trackCrossedTrigger", "at": {"route": "WrongTrack", "piece": 0, "t": 0.7}},
    {"name": "AiBrakeTrigger", "at": {"piece": 6, "t": 0.8}},
    {"name": "parkTrigger", "at": {"piece": 7, "t": 0.6}, "size": [6, 5, 2]}
  ],
  "stations": [{"at": {"piece": 1, "t": 0.6}}],
  "aiCart": {"at": {"piece": 7, "t": 0.95}, "prefab": "Coaster2", "active": false},
  "scenery": {"terrain": true, "terrainY": -3}
})";

// Theme 1 level 4: a straight ride with a right-tilt section.
constexpr const char* kTiltRide = R"({
  "pieces": [
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 30]}},
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 40]}, "outOfTrack": "EndStop"}
  ],
  "triggers": [
    {"name": "GyroEnable", "at": {"piece": 1, "t": 0.2}},
    {"name": "TiltRight", "at": {"piece": 2, "t": 0.2}},
    {"name": "TiltCheck", "at": {"piece": 3, "t": 0.2}},
    {"name": "parkTrigger", "at": {"piece": 4, "t": 0.6}, "size": [6, 5, 2]}
  ],
  "scenery": {"terrain": true, "terrainY": -3}
})";

// The tilt camera the presentation puts behind the train, following the lead cart.
void AddTiltCamera(LevelSceneRefs& refs) {
    // Parts can run for a level that ended up without carts, for example when its content did not
    // load, and there is then nothing to follow.
    if (refs.carts.empty() || !refs.carts[0]) return;
    GameObject* cam = GameObject::Create("TiltCamera");
    auto* tilt = cam->AddComponent<CameraTilt>();
    tilt->target = refs.carts[0]->transform();
    tilt->target1 = refs.carts[0]->transform();
}

class AutoplayLevelTest : public FlowSceneFixture {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        savedRoot_ = Resources::Root();
        // The test's own name is part of the folder name, so tests of this class do not read each
        // other's levels.
        dir_ = std::filesystem::temp_directory_path() /
               ("coaster-autoplay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "levels");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a level reads it. The number in the file name is the level that plays
        // the ride.
        std::ofstream(dir_ / "levels" / "level3n.json") << kTestRide;
        std::ofstream(dir_ / "levels" / "level4n.json") << kTiltRide;
        // From here on levels are read from the temporary folder. The old root was saved above so
        // that TearDown can put it back.
        Resources::SetRoot(dir_);
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        AddLevelScenePart("TestTiltCamera", 900, AddTiltCamera);
    }
    void TearDown() override {
        // The part was added by name to a list that outlives the fixture, so it has to be taken
        // out or later tests would get the camera too.
        RemoveLevelScenePart("TestTiltCamera");
        FlowSceneFixture::TearDown();
        Resources::SetRoot(savedRoot_);
        std::error_code ec;
        // With an error code, remove_all reports a failure instead of throwing, so a leftover file
        // does not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    // Plays one level to its end. The default of 28,800 frames is eight minutes at 60 frames a
    // second, well beyond the ride's own limit of 2:10.
    AutoplayResult Play(int theme, int level, AutoplayPolicyKind policy, int maxFrames = 60 * 60 * 8) {
        AutoplayOptions o;
        o.theme = theme;
        o.levels = {level};
        o.policy = policy;
        o.out = &out;
        AutoplayDriver driver(o);
        for (int i = 0; i < maxFrames && !driver.done(); ++i) {
            engine().Frame(1.0f / 60.0f);
            driver.Frame();
        }
        EXPECT_TRUE(driver.done());
        // The result is copied out because the driver ends with this function. Without any result
        // an empty one is returned, so the caller's checks fail on it instead of indexing an empty
        // list.
        return driver.results().empty() ? AutoplayResult{} : driver.results()[0];
    }
    std::ostringstream out;
    std::filesystem::path savedRoot_, dir_;
};

TEST_F(AutoplayLevelTest, CarefulTakesTheRightTrackAndParks) {
    // The level played must be the last one unlocked for its completion to move the count on, here
    // from 3 to 4.
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 3);
    auto r = Play(1, 3, AutoplayPolicyKind::Careful);
    EXPECT_EQ(r.result, "complete") << out.str();
    EXPECT_EQ(r.reward, 1400);
    // Equal to the reward, since this test puts no money in beforehand.
    EXPECT_EQ(r.totalMoney, 1400);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::unlockLevels), 4) << "the level unlocked the next one";
}

TEST_F(AutoplayLevelTest, ThrottleOnlyRunsOntoTheWrongTrack) {
    auto r = Play(1, 3, AutoplayPolicyKind::Throttle);
    EXPECT_EQ(r.result, "failed") << out.str();
    // The cause is checked as well, because a crash or a timeout would also give "failed" without
    // showing that the switch was ignored.
    EXPECT_EQ(r.cause, "off track");
    EXPECT_EQ(r.reward, 0);
}

TEST_F(AutoplayLevelTest, IdleRunsOutOfTime) {
    auto r = Play(1, 3, AutoplayPolicyKind::Idle);
    EXPECT_EQ(r.result, "failed") << out.str();
    EXPECT_EQ(r.cause, "timeout");
    // 6 s opening, then the 2:10 limit ends on the tick that shows 0:00, plus the banner's 2 s.
    EXPECT_NEAR(r.gameSeconds, 6.0 + 129.0 + 2.0, 1.0);
}

}  // namespace

namespace {

TEST_F(AutoplayLevelTest, CarefulTiltsThroughATiltSection) {
    // Level 4 has neither a station nor a switch, so handling the tilt section is what sets this
    // policy apart from plain throttle in the next test.
    auto r = Play(1, 4, AutoplayPolicyKind::Careful);
    EXPECT_EQ(r.result, "complete") << out.str();
    EXPECT_EQ(r.reward, 1500);
}

TEST_F(AutoplayLevelTest, ThrottleOnlyWrecksTheTrainInATiltSection) {
    auto r = Play(1, 4, AutoplayPolicyKind::Throttle);
    EXPECT_EQ(r.result, "failed") << out.str();
    // Any cause will do: the test asks that the wreck is explained, not how it is named.
    EXPECT_FALSE(r.cause.empty());
}

}  // namespace

#include "level/GameManager.h"

namespace {

TEST_F(AutoplayLevelTest, CarefulAnswersTheAiPopupAtOnce) {
    // The policy is left at its default. The frames are run by hand, not through Play, because the
    // popup and the time scale have to be looked at after each one.
    AutoplayOptions o;
    o.theme = 1;
    o.levels = {3};
    o.out = &out;
    AutoplayDriver driver(o);
    bool popupSeen = false;
    int frozen = 0, longestFreeze = 0;
    for (int i = 0; i < 60 * 240 && !driver.done(); ++i) {
        engine().Frame(1.0f / 60.0f);
        driver.Frame();
        GameManager* gm = GameManager::_instance;
        // The manager and its popup exist only while a level is loaded, hence the null checks.
        // Once seen, the popup stays recorded, as it is closed again soon after.
        popupSeen = popupSeen || (gm && gm->aiHelpPopUp && gm->aiHelpPopUp->activeInHierarchy());
        // Counts frozen frames in a row: one running frame resets it, so separate short freezes do
        // not add up to a long one.
        frozen = Time::timeScale == 0.0f ? frozen + 1 : 0;
        longestFreeze = std::max(longestFreeze, frozen);
    }
    ASSERT_EQ(driver.results().size(), 1u);
    EXPECT_EQ(driver.results()[0].result, "complete") << out.str();
    EXPECT_TRUE(popupSeen);
    // Without this, the limit below would also pass in a run where time never stopped.
    EXPECT_GT(longestFreeze, 0) << "the popup froze the ride";
    EXPECT_LT(longestFreeze, 60) << "and the policy closed it within a second";
}

}  // namespace

#include "level/SpeedControl.h"

namespace {

// A press of the accelerator while a popup's backdrop covers it lands on the backdrop. Once the popup is
// closed the driver must press the pedal itself again, or the train stands still with the finger "down".
TEST_F(AutoplayLevelTest, CarefulPressesThePedalAgainAfterAPressThePopupCovered) {
    AutoplayOptions o;
    o.theme = 1;
    o.levels = {3};
    o.out = &out;
    AutoplayDriver driver(o);
    auto frame = [&] {
        engine().Frame(1.0f / 60.0f);
        driver.Frame();
    };
    // The game's own flag, not the state of the finger, so it turns true only when a press has
    // really reached the pedal.
    auto walking = [] { return SpeedControl::_instance && SpeedControl::_instance->iswalking; };
    // Up to 30 seconds, which leaves room for the opening of about 6 seconds before the ride
    // becomes active.
    for (int i = 0; i < 60 * 30 && !(GameManager::gameIsActive && walking()); ++i) frame();
    ASSERT_TRUE(GameManager::gameIsActive && walking()) << "the ride got going";

    // The popup comes up just after the driver let go of the pedal, as the AI-cart trigger raises it.
    GameManager* gm = GameManager::_instance;
    ASSERT_TRUE(gm && gm->aiHelpPopUp);
    // Released before the popup appears and with no frame in between, so that the driver's next
    // press finds the backdrop on top. The three settings that follow belong together: ride
    // inactive, popup shown, time stopped.
    input().Release(DriveHud::accelerator);
    GameManager::gameIsActive = false;
    gm->aiHelpPopUp->SetActive(true);
    Time::timeScale = 0.0f;
    int i = 0;
    // Waits at most five seconds for the driver to close the popup. Time is stopped, but frames
    // still run, so the driver must work by frames here.
    for (; i < 60 * 5 && gm->aiHelpPopUp->activeSelf(); ++i) frame();
    ASSERT_FALSE(gm->aiHelpPopUp->activeSelf()) << "the driver closed the popup";
    // Three more seconds for the new press. A driver that believed its covered press was still
    // holding would run this out.
    for (i = 0; i < 60 * 3 && !walking(); ++i) frame();
    EXPECT_TRUE(walking()) << "the pedal is pressed again once the popup is gone";
}

}  // namespace

namespace {

TEST_F(AutoplayLevelTest, ALevelWhoseContentDoesNotLoadIsFailedWithTheProblemNotCompleteOrStuck) {
    // Level 10 would count its return to the menu as the theme's last ride, level 9 as stuck.
    std::ofstream(dir_ / "levels" / "level9n.json") << "";
    std::ofstream(dir_ / "levels" / "level10n.json") << "";
    LevelContentBuilder::RegisterLevelPrefabs();
    PlayerPrefs::SetInt(PrefKeys::unlockLevels, 10);
    AutoplayOptions o;
    o.theme = 1;
    // Level 3 comes last on purpose: its ride is the good one written by SetUp, so it shows that
    // two content failures do not spoil what follows.
    o.levels = {9, 10, 3};
    o.out = &out;
    AutoplayDriver driver(o);
    for (int i = 0; i < 60 * 60 * 8 && !driver.done(); ++i) {
        engine().Frame(1.0f / 60.0f);
        driver.Frame();
    }
    ASSERT_TRUE(driver.done());
    ASSERT_EQ(driver.results().size(), 3u) << out.str();
    // Results come in the order of the list, so index 0 is level 9 and index 1 is level 10. Both
    // must get the same verdict, although their return to the menu would be judged differently.
    for (int i : {0, 1}) {
        const AutoplayResult& r = driver.results()[static_cast<size_t>(i)];
        EXPECT_EQ(r.result, "failed") << out.str();
        EXPECT_EQ(r.cause, "content");
        // The problem has to name the content file, so that someone reading the output knows which
        // level to look at.
        EXPECT_NE(r.problem.find(i == 0 ? "level9n" : "level10n"), std::string::npos) << r.problem;
        EXPECT_EQ(r.reward, 0);
    }
    EXPECT_EQ(driver.results()[2].result, "complete") << "the next level plays as usual: " << out.str();
    EXPECT_EQ(driver.exitCode(), AutoplayDriver::kExitNotAllComplete);
    // The printed line must carry the problem too, directly after the cause, not just the result
    // object.
    EXPECT_NE(out.str().find(R"("cause":"content","problem":")"), std::string::npos) << out.str();
}

}  // namespace
