// Each way a level can fail, played on the real level scene (train, HUD, presentation) until the real
// failed screen shows, which must name that cause in the player's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "level/DriveSceneParts.h"
#include "level/FlowSceneFixture.h"
#include "level/MarlowindLevelFailed.h"
#include "level/PrefKeys.h"
#include "platform/ui/Text.h"
#include "presentation/PresentationSceneParts.h"
#include "scenes/LevelScene.h"

namespace {

// Straight rides, flat and above the ground, each with one way to fail on it.
constexpr const char* kPieces = R"("pieces": [
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 30]}},
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 60]}, "outOfTrack": "EndStop"}],
  "scenery": {"terrain": true, "terrainY": -3})";

std::string Ride(const std::string& rest) {
    return std::string("{") + kPieces + ",\n" + rest + "}";
}

const std::string kPark = R"({"name": "parkTrigger", "at": {"piece": 4, "t": 0.8}, "size": [6, 5, 2]})";

// A right-tilt section the throttle-only driver never tilts through.
const std::string kTiltRide = Ride(R"("triggers": [
    {"name": "GyroEnable", "at": {"piece": 1, "t": 0.2}},
    {"name": "TiltRight", "at": {"piece": 2, "t": 0.2}},
    {"name": "TiltCheck", "at": {"piece": 3, "t": 0.2}}, )" +
                                   kPark + "]");

// A speed check far enough along for a full throttle to be well above its limit there (the commanded
// speed passes the limit about 150 m in).
const std::string kSpeedRide = R"({
  "pieces": [
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 30]}},
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 200]}, "outOfTrack": "EndStop"}],
  "triggers": [
    {"name": "speedCheck", "at": {"piece": 4, "t": 0.6}},
    {"name": "parkTrigger", "at": {"piece": 4, "t": 0.9}, "size": [6, 5, 2]}],
  "scenery": {"terrain": true, "terrainY": -3}
})";

// Couplings made so weak that the sharp curve after them pulls them apart.
const std::string kWeakRide = R"({
  "pieces": [
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 30]}},
    {"end": {"position": [12, 0, 12], "euler": [0, 90, 0]}}, {"end": {"position": [0, 0, 30]}},
    {"end": {"position": [0, 0, 60]}, "outOfTrack": "EndStop"}],
  "triggers": [
    {"name": "cartPhysicChanger", "at": {"piece": 1, "t": 0.5}, "params": {"breakTorque": 1}},
    {"name": "parkTrigger", "at": {"piece": 4, "t": 0.8}, "size": [6, 5, 2]}],
  "scenery": {"terrain": true, "terrainY": -3}
})";

// The AI cart standing on the track ahead, in plain view.
const std::string kAiRide = Ride(R"("triggers": [)" + kPark + R"(],
  "aiCart": {"at": {"piece": 2, "t": 0.5}, "prefab": "Coaster2", "active": true})");

// A place where the train is thrown off the rails; whatever ends the level after that, it fell off.
const std::string kFallRide = Ride(R"("triggers": [
    {"name": "levelFailedTrigger", "at": {"piece": 1, "t": 0.5}}, )" + kPark + "]");

// A switch whose first position is the wrong track, and a time limit the idle driver runs out of.
constexpr const char* kForkRide = R"({
  "pieces": [
    {"end": {"position": [0, 0, 30]}}, {"end": {"position": [0, 0, 20]}}, {"end": {"position": [0, 0, 20]}},
    {"end": {"position": [0, 0, 20]}}, {"end": {"position": [0, 0, 40]}, "outOfTrack": "EndStop"}],
  "branches": [{"name": "WrongTrack", "from": 2, "pieces": [
    {"end": {"position": [8, 0, 14], "euler": [0, 40, 0]}},
    {"end": {"position": [0, 0, 30]}, "outOfTrack": "EndStop"}]}],
  "switch": {"piece": 2, "alternatives": ["WrongTrack", "main"], "side": "End"},
  "triggers": [
    {"name": "canSwitch", "at": {"piece": 1, "t": 0.2}},
    {"name": "trackCrossedTrigger", "at": {"route": "WrongTrack", "piece": 0, "t": 0.7}},
    {"name": "parkTrigger", "at": {"piece": 4, "t": 0.6}, "size": [6, 5, 2]}],
  "scenery": {"terrain": true, "terrainY": -3}
})";

struct CauseCase {
    const char* name;
    int theme, level;           // where the ride is played
    const char* content;        // the resource the level plays
    const std::string* ride;    // its file
    AutoplayPolicyKind policy;  // how the driver plays it
    const char* line;           // the failed screen's line
};

void PrintTo(const CauseCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kForkRideText = kForkRide;

// name           theme level content    ride            policy                        line
const CauseCase kCases[] = {
    {"MissedTilt", 1, 4, "level4n", &kTiltRide, AutoplayPolicyKind::Throttle, "You leaned the wrong way"},
    // Theme 1 compares the scene's speed at its checks, so the check is ridden in theme 3.
    {"OverSpeed", 3, 2, "level2", &kSpeedRide, AutoplayPolicyKind::Throttle, "Too fast for this stretch"},
    {"WrongTrack", 1, 3, "level3n", &kForkRideText, AutoplayPolicyKind::Throttle, "Wrong track"},
    {"BrokenCoupling", 1, 5, "level5n", &kWeakRide, AutoplayPolicyKind::Throttle, "The train came apart"},
    {"AiCart", 1, 7, "level7n", &kAiRide, AutoplayPolicyKind::Throttle, "You hit the other cart"},
    {"TimeOut", 1, 3, "level3n", &kForkRideText, AutoplayPolicyKind::Idle, "Time's up"},
    {"FellOff", 1, 8, "level8n", &kFallRide, AutoplayPolicyKind::Throttle, "The train fell off the track"},
};

class FailCauseSceneTest : public FlowSceneFixture, public ::testing::WithParamInterface<CauseCase> {
protected:
    void SetUp() override {
        FlowSceneFixture::SetUp();
        savedRoot_ = Resources::Root();
        dir_ = std::filesystem::temp_directory_path() /
               ("coaster-failcause-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(dir_ / "levels");
        std::ofstream(dir_ / "levels" / (std::string(GetParam().content) + ".json")) << *GetParam().ride;
        Resources::SetRoot(dir_);
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        RegisterPresentationSceneParts();
        for (const char* key :
             {PrefKeys::unlockLevels, PrefKeys::unlockLevelsMountain, PrefKeys::unlockLevelspark})
            PlayerPrefs::SetInt(key, 10);
        PlayerPrefs::SetInt(PrefKeys::Unlock_Theme, 3);
        PlayerPrefs::SetInt(PrefKeys::Intro, 3);  // no intro before the rides
    }
    void TearDown() override {
        FlowSceneFixture::TearDown();
        Resources::SetRoot(savedRoot_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path savedRoot_, dir_;
};

TEST_P(FailCauseSceneTest, TheFailedScreenNamesTheCause) {
    const CauseCase& c = GetParam();
    std::ostringstream out;
    AutoplayOptions o;
    o.theme = c.theme;
    o.levels = {c.level};
    o.policy = c.policy;
    o.out = &out;
    AutoplayDriver driver(o);
    for (int i = 0; i < 60 * 60 * 5 && !driver.done(); ++i) {
        engine().Frame(1.0f / 60.0f);
        driver.Frame();
    }
    ASSERT_TRUE(driver.done()) << out.str();
    ASSERT_EQ(driver.results()[0].result, "failed") << out.str();
    ASSERT_EQ(Active(), "LevelFailed");
    MarlowindLevelFailed* screen = MarlowindLevelFailed::instance;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->failCauseTxt.get(), nullptr);
    EXPECT_EQ(screen->failCauseTxt->text, c.line) << out.str();
    // The screen shows it on top of its panel, not as a leftover of the level.
    EXPECT_TRUE(screen->failCauseTxt->gameObject()->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Causes, FailCauseSceneTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CauseCase>& i) { return i.param.name; });

}  // namespace
