// The autoplay driver on stand-in levels: set-up, results, stuck detection, JSON lines, exit codes and
// the inputs each policy gives.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Autoplay.h"
#include "level/FlowSceneFixture.h"
#include "level/PrefKeys.h"
#include "platform/ui/UIFactory.h"

namespace {

// A level stand-in: a HUD with an accelerator, and a script that ends the level after a while.
class StubLevel : public Behaviour {
public:
    std::function<void()> onStart;
    void Start() override {
        if (onStart) onStart();
    }
};

struct StubState {
    int accelDowns = 0;
    int accelUps = 0;
    GameObject* hud = nullptr;
};

class AutoplayDriverTest : public FlowSceneFixture {
protected:
    // Replaces the theme's level scene with a stand-in whose script runs when it starts.
    void StubLevelScene(const std::string& scene, std::function<void(StubLevel&)> script) {
        // The script is captured by value because the builder runs later, on each load of the
        // scene, when this function has long returned.
        SceneManager::RegisterScene(scene, -1, [this, script](Scene&) {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            Canvas* canvas = UIFactory::CreateCanvas("Canvas");
            RectTransform* hud = UIFactory::CreateRect("HUD", canvas->transform());
            hud->Stretch();
            state.hud = hud->gameObject();
            // The button sits under the HUD object, so hiding the HUD takes the accelerator away
            // with it. The throttle test depends on that.
            Button* accel =
                UIFactory::CreateButton("AccelButton", hud->transform(), {1, 0}, {-200, 200}, {200, 200});
            accel->onPointerDown.AddPersistentListener([this] { ++state.accelDowns; });
            accel->onPointerUp.AddPersistentListener([this] { ++state.accelUps; });
            auto* level = GameObject::Create("Level")->AddComponent<StubLevel>();
            // Called once per scene build, so a run over several levels sets new timers for each
            // one and can read which level is selected at that moment.
            script(*level);
        });
    }

    // The options carry a pointer to the fixture's stream, so what the driver writes can be read
    // back by Lines().
    AutoplayOptions Options(int theme, std::vector<int> levels, AutoplayPolicyKind policy) {
        AutoplayOptions o;
        o.theme = theme;
        o.levels = std::move(levels);
        o.policy = policy;
        o.out = &out;
        return o;
    }

    // Runs engine frames and the driver until it is done; returns the frames run.
    int Drive(AutoplayDriver& driver, int maxFrames, float dt = 1.0f / 60.0f) {
        // The engine runs first, so the driver looks at the state the frame has just left.
        // maxFrames keeps a driver that never finishes from hanging the test. Reaching it is not
        // reported here, so callers check done() or the results afterwards.
        int n = 0;
        while (!driver.done() && n < maxFrames) {
            engine().Frame(dt);
            driver.Frame();
            ++n;
        }
        return n;
    }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        // parse throws on malformed text, so a result broken over two lines fails the test here
        // instead of being skipped.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    static void CompleteAfter(StubLevel& level, float seconds, int reward) {
        // The reward is captured by value, as the parameter is gone when the timer fires. The
        // score is set before the scene change so that it is in place when the complete screen
        // loads.
        level.Invoke(
            [reward] {
                GameManager::levelScore = reward;
                SceneManager::LoadScene("LevelComplete");
            },
            seconds);
    }

    std::ostringstream out;
    StubState state;
};

TEST_F(AutoplayDriverTest, SetsTheLevelUpAsATileDoesAndReportsTheCompletion) {
    PlayerPrefs::SetInt(PrefKeys::totalMoney, 500);
    StubLevelScene("InGame", [](StubLevel& l) { CompleteAfter(l, 3.0f, 1400); });
    AutoplayDriver driver(Options(3, {5}, AutoplayPolicyKind::Idle));
    Drive(driver, 2000);
    ASSERT_TRUE(driver.done());
    // The choice has to reach two places, the saved preferences and the theme's own static field,
    // and both must name level 5.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SelectTheme), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::selectedLevel), 5);
    EXPECT_EQ(LevelthemPark::selectedLevel, 5);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["theme"], 3);
    EXPECT_EQ(lines[0]["level"], 5);
    EXPECT_EQ(lines[0]["result"], "complete");
    EXPECT_EQ(lines[0]["reward"], 1400);
    // The 500 put in at the start plus the reward of 1400.
    EXPECT_EQ(lines[0]["totalMoney"], 1900);
    // The level ends itself after 3 seconds. The tolerance of 0.1 s is six frames of 1/60 s.
    EXPECT_NEAR(lines[0]["game_seconds"].get<double>(), 3.0, 0.1);
    EXPECT_FALSE(lines[0].contains("cause"));
    EXPECT_EQ(driver.exitCode(), AutoplayDriver::kExitAllComplete);
}

TEST_F(AutoplayDriverTest, PlaysEveryListedLevelInOrderAndFailsTheRunOnOneFailure) {
    StubLevelScene("InGame2", [](StubLevel& l) {
        // Read while the scene is built and copied into the timer's lambda, so the outcome belongs
        // to the level that was loaded, whatever is selected when the timer fires.
        const int level = LevelThemeMountain::selectedLevel;
        l.Invoke([level] { SceneManager::LoadScene(level == 2 ? "LevelFailed" : "LevelComplete"); }, 1.0f);
    });
    AutoplayDriver driver(Options(2, {1, 2, 3}, AutoplayPolicyKind::Idle));
    Drive(driver, 5000);
    ASSERT_TRUE(driver.done());
    auto lines = Lines();
    // Three lines show that the failure of level 2 did not end the run early.
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {"complete", "failed", "complete"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]["level"], i + 1);
        EXPECT_EQ(lines[i]["result"], expected[i]);
    }
    EXPECT_EQ(lines[1]["reward"], 0);
    // Two completions do not make up for the one failure: the exit code speaks for the whole list.
    EXPECT_EQ(driver.exitCode(), AutoplayDriver::kExitNotAllComplete);
}

TEST_F(AutoplayDriverTest, ALevelWithoutAResultPastItsLimitIsStuck) {
    StubLevelScene("InGame1", [](StubLevel&) {});
    AutoplayDriver driver(Options(1, {4}, AutoplayPolicyKind::Idle));
    // Long frames keep the test short; a level without a timer gets 6:30, plus 60 s.
    Drive(driver, 4000, 0.25f);
    ASSERT_TRUE(driver.done());
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "stuck");
    // 6:30 is 390 s, and 60 s more makes 450 s. At 0.25 s a frame that is 1800 frames, well inside
    // the 4000 allowed, and the upper bound leaves eight frames for the driver to notice.
    EXPECT_GT(lines[0]["game_seconds"].get<double>(), 450.0);
    EXPECT_LT(lines[0]["game_seconds"].get<double>(), 452.0);
    EXPECT_EQ(driver.exitCode(), AutoplayDriver::kExitNotAllComplete);
}

TEST_F(AutoplayDriverTest, FrozenTimeForTenThousandFramesIsStuckAndTheNextLevelRunsUnfrozen) {
    StubLevelScene("InGame1", [](StubLevel& l) {
        // With the time scale at zero, game time stands still and a limit in game seconds could
        // never be reached, so the driver has to count frozen frames instead. Level 2 takes the
        // other branch and ends normally.
        if (MarlowindLevelSelection::selectedLevel == 1)
            Time::timeScale = 0.0f;  // a lesson nobody answers
        else
            CompleteAfter(l, 1.0f, 1200);
    });
    AutoplayDriver driver(Options(1, {1, 2}, AutoplayPolicyKind::Idle));
    int frames = 0;
    // Stops at the first result instead of at done(), so that the count covers level 1 alone. The
    // later Drive call carries on with the same driver for level 2.
    while (!driver.done() && driver.results().empty() && frames < 20000) {
        engine().Frame(1.0f / 60.0f);
        driver.Frame();
        ++frames;
    }
    ASSERT_EQ(driver.results().size(), 1u);
    EXPECT_EQ(driver.results()[0].result, "stuck");
    EXPECT_GE(frames, 10000);
    // The 100 frames to spare cover getting into the level before the freeze begins.
    EXPECT_LT(frames, 10100);
    Drive(driver, 2000);
    ASSERT_EQ(driver.results().size(), 2u);
    // Level 2 can only finish if the zero time scale was not carried over from level 1.
    EXPECT_EQ(driver.results()[1].result, "complete");
}

TEST_F(AutoplayDriverTest, TheThemesLastLevelParkingIntoTheMenuCountsAsComplete) {
    StubLevelScene("InGame1", [](StubLevel& l) {
        l.Invoke(
            [] {
                // This ending skips the complete screen: nextlevel names the scene that "Loading"
                // is to open, so it has to be set before the load. Level 10 is the highest level
                // the argument parser accepts.
                MarlowindLoading::nextlevel = "Menu";
                SceneManager::LoadScene("Loading");
            },
            2.0f);
    });
    AutoplayDriver driver(Options(1, {10}, AutoplayPolicyKind::Idle));
    Drive(driver, 2000);
    ASSERT_EQ(driver.results().size(), 1u);
    EXPECT_EQ(driver.results()[0].result, "complete");
    EXPECT_EQ(driver.results()[0].reward, 0);
    EXPECT_EQ(driver.exitCode(), AutoplayDriver::kExitAllComplete);
}

TEST_F(AutoplayDriverTest, AfterACompletedLevelTheNextIsReachedThroughTheCompleteScreensContinue) {
    // Theme 1's continue goes through the park while it is unfinished; only continue leads there.
    int parkVisits = 0;
    // Replaces the park scene with a counter. A visit is the visible trace of the continue button,
    // as opposed to a level being picked from its tile.
    SceneManager::RegisterScene("Build", 5, [&parkVisits](Scene&) {
        ++parkVisits;
        GameObject::Create("Main Camera")->tag = "MainCamera";
    });
    std::vector<int> started;
    StubLevelScene("InGame1", [&started](StubLevel& l) {
        // Taken from the preferences and not from the driver's list, so it records the level the
        // game was really told to play, whichever route led there.
        started.push_back(PlayerPrefs::GetInt(PrefKeys::selectedLevel));
        CompleteAfter(l, 1.0f, 1500);
    });
    AutoplayDriver driver(Options(1, {4, 5, 7}, AutoplayPolicyKind::Idle));
    Drive(driver, 5000);
    ASSERT_TRUE(driver.done());
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i]["result"], "complete");
    // Guards against a continue that advances the selection twice or a tile that picks the wrong
    // level, which three "complete" results alone would not reveal.
    EXPECT_EQ(started, (std::vector<int>{4, 5, 7}));
    EXPECT_EQ(parkVisits, 1) << "continued from 4 to 5; 7 does not follow 5, so its tile is used";
    EXPECT_EQ(driver.exitCode(), AutoplayDriver::kExitAllComplete);
}

TEST_F(AutoplayDriverTest, ThrottlePolicyHoldsTheAcceleratorAndPressesAgainWhenTheHudReturns) {
    StubLevelScene("InGame1", [this](StubLevel& l) {
        // The accelerator is out of reach from second 2 to second 4, and the level ends at second
        // 6, leaving two seconds for the second press.
        l.Invoke([this] { state.hud->SetActive(false); }, 2.0f);  // a station stop hides the HUD
        l.Invoke([this] { state.hud->SetActive(true); }, 4.0f);
        CompleteAfter(l, 6.0f, 1000);
    });
    AutoplayDriver driver(Options(1, {2}, AutoplayPolicyKind::Throttle));
    // 60 frames are one second, so this stops before the HUD is hidden at second 2. The next Drive
    // call continues the same run.
    Drive(driver, 60);  // into the level
    EXPECT_EQ(state.accelDowns, 1);
    EXPECT_EQ(state.accelUps, 0) << "held, not tapped";
    Drive(driver, 3000);
    // Exactly two presses also rules out a policy that presses anew on every frame while the
    // button is there.
    EXPECT_EQ(state.accelDowns, 2) << "pressed again after the HUD came back";
    EXPECT_EQ(driver.results().at(0).result, "complete");
}

TEST_F(AutoplayDriverTest, IdlePolicyTouchesNothing) {
    StubLevelScene("InGame1", [](StubLevel& l) { CompleteAfter(l, 3.0f, 1000); });
    AutoplayDriver driver(Options(1, {2}, AutoplayPolicyKind::Idle));
    Drive(driver, 2000);
    ASSERT_TRUE(driver.done());
    // The count covers the level's full three seconds, since the run is known to have finished.
    EXPECT_EQ(state.accelDowns, 0);
}

TEST(AutoplayJsonLineTest, KeysInOrderAndCauseOnlyWhenKnown) {
    // Filled by position, in the order the fields are declared: a field added or moved in the
    // middle of the struct would shift these values without any name to show it.
    AutoplayResult r{2, 7, "failed", 81.2345, 0, 3200, "crash", "", "", "", ""};
    // Compared as text, because a parsed nlohmann::json object sorts its keys and would hide a
    // change of order. It also pins the rounding: 81.2345 is written as 81.23.
    EXPECT_EQ(
        AutoplayJsonLine(r),
        R"({"theme":2,"level":7,"result":"failed","game_seconds":81.23,"reward":0,"totalMoney":3200,"cause":"crash"})");
    // An empty cause drops the key altogether; it is not written as an empty string.
    r.cause.clear();
    EXPECT_EQ(AutoplayJsonLine(r).find("cause"), std::string::npos);
    EXPECT_EQ(AutoplayJsonLine(r).find('\n'), std::string::npos) << "one line";
    // The ride's figures come last, as an object of their own.
    r.statsJson = R"({"max_speed_kmh":80.5,"airtime_s":1.25})";
    EXPECT_EQ(
        AutoplayJsonLine(r),
        R"({"theme":2,"level":7,"result":"failed","game_seconds":81.23,"reward":0,"totalMoney":3200,"stats":{"max_speed_kmh":80.5,"airtime_s":1.25}})");
}

TEST(AutoplayJsonLineTest, AContentFailureCarriesItsProblemAfterTheCauseAndStaysOneLine) {
    // The problem text holds a real line break and a byte that is not valid UTF-8. By default
    // nlohmann::json throws when it writes such a byte, so the line must be produced in spite of
    // it.
    AutoplayResult r{1, 10, "failed", 0.0, 0, 0, "content", "Level content level10n: bad\n\xff bytes", "", "", ""};
    const std::string line = AutoplayJsonLine(r);
    // In the raw string \n is a backslash and an n, so this asks for the escaped form. The match
    // ends before the bad byte and leaves open how that one is written.
    EXPECT_NE(line.find(R"("cause":"content","problem":"Level content level10n: bad\n)"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

TEST(AutoplayLevelListTest, AHugeListIsRefusedWithoutBeingExpanded) {
    struct Case {
        std::string text;
        const char* says;
    };
    std::string manyRanges;
    // The first entry is 4 characters and the other 24,999 are 5 each, 124,999 in all.
    for (int i = 0; i < 25000; ++i) manyRanges += i ? ",1-10" : "1-10";  // 124 KB, 250 000 levels
    std::string manyLevels;
    // Only 2001 characters long, so this one gets past the length check and must be stopped by the
    // count.
    for (int i = 0; i < 1001; ++i) manyLevels += i ? ",3" : "3";          // just over the most a run plays
    // The second value is a piece of the expected message and tells which check refused the list.
    // "9999-9999" names a single level, so it is refused for its bounds and not for its size.
    const Case cases[] = {{manyRanges, "longer than"}, {manyLevels, "more than"},
                          {"1-9999", "range"},         {"9999-9999", "range"},
                          {"12", "not a level"}};
    for (const Case& c : cases) {
        std::vector<int> out;
        const auto problem = ParseLevelList(c.text, out);
        ASSERT_TRUE(problem.has_value()) << c.text.substr(0, 20);
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
        EXPECT_LT(problem->size(), 200u) << "the list is not echoed whole";
        // A caller can rely on a refused list leaving nothing behind, not even the entries before
        // the bad one.
        EXPECT_TRUE(out.empty()) << "nothing expanded for a refused list";
    }
    std::vector<int> out;
    EXPECT_EQ(ParseLevelList("1-10,2", out), std::nullopt);
    // Ten levels from the range plus the 2 again: duplicates are kept, so a level can be played
    // twice in one run.
    EXPECT_EQ(out.size(), 11u);
}

// One row of the argument table. Rows that expect a rejection fill the last three fields only to
// complete the row; the test does not look at them.
struct ArgsCase {
    std::vector<std::string> args;
    // Any other value is the exit code the program should end with, which is 2 in every rejecting
    // row.
    int rc;  // -1 parsed
    int theme;
    std::vector<int> levels;
    AutoplayPolicyKind policy;
};

class AutoplayArgumentsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(AutoplayArgumentsTest, ParsesOrRejectsWithExitCodeTwo) {
    const ArgsCase& c = GetParam();
    AutoplayOptions o;
    std::string error;
    EXPECT_EQ(ParseAutoplayArguments(c.args, o, &error), c.rc) << error;
    // On a rejection only the message is checked, so nothing is promised about what the options
    // hold by then.
    if (c.rc != -1) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(o.theme, c.theme);
    // Ranges are expanded in place and the order is kept as written: "4-4,2" gives {4, 2} and
    // "1,3,5-7" gives {1, 3, 5, 6, 7}.
    EXPECT_EQ(o.levels, c.levels);
    // Rows without --policy expect Careful, which makes it the default.
    EXPECT_EQ(o.policy, c.policy);
}

using P = AutoplayPolicyKind;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, AutoplayArgumentsTest, ::testing::Values(
    //       args                                                           rc  theme levels      policy
    ArgsCase{{"--theme", "1", "--level", "3"},                              -1, 1,    {3},        P::Careful},
    ArgsCase{{"--theme", "2", "--level", "1,2,10", "--policy", "throttle"}, -1, 2,    {1, 2, 10}, P::Throttle},
    ArgsCase{{"--level", "4", "--theme", "3", "--policy", "idle"},          -1, 3,    {4},        P::Idle},
    ArgsCase{{"--theme", "4", "--level", "1"},                              2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "11"},                             2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "0"},                              2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1"},                                              2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "x"},                              2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "2", "--policy", "reckless"},      2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "1-10"},                           -1, 1,    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, P::Careful},
    ArgsCase{{"--theme", "3", "--level", "1,3,5-7"},                        -1, 3,    {1, 3, 5, 6, 7}, P::Careful},
    ArgsCase{{"--theme", "2", "--level", "4-4,2"},                          -1, 2,    {4, 2},     P::Careful},
    ArgsCase{{"--theme", "1", "--level", "3-1"},                            2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "1-"},                             2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "9-11"},                           2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "1,,2"},                           2,  0,    {},         P::Careful},
    ArgsCase{{"--theme", "1", "--level", "-2"},                             2,  0,    {},         P::Careful}));
// clang-format on

}  // namespace

namespace {

TEST_F(AutoplayDriverTest, AnEarlierLevelGoingBackToTheMenuIsStuckNotComplete) {
    // What the controller does when a level has no content to play.
    StubLevelScene("InGame1", [](StubLevel& l) {
        l.Invoke(
            [] {
                MarlowindLoading::nextlevel = "Menu";
                SceneManager::LoadScene("Loading");
            },
            0.5f);
    });
    // The level ends just as level 10 does in the test above, through "Loading" into "Menu". Only
    // the level number differs, so the verdict has to depend on it.
    AutoplayDriver driver(Options(1, {4}, AutoplayPolicyKind::Idle));
    Drive(driver, 2000);
    ASSERT_EQ(driver.results().size(), 1u);
    EXPECT_EQ(driver.results()[0].result, "stuck");
    // A reason must be given, but its wording is left free.
    EXPECT_FALSE(driver.results()[0].cause.empty());
}

}  // namespace

#include "platform/input/InputModule.h"
#include "platform/ui/UIModule.h"

namespace {

// A device that never reports anything, standing in for the window's mouse and keyboard.
struct QuietDevice : InputBackend {
    void Poll(InputModule&) override {}
};

TEST(AutoplayWindowedTest, WithoutAScriptedBackendTheDriversOwnInputsReachTheButtons) {
    // Keeps the test's preferences in memory. This test does not use the fixture and has to see to
    // it itself.
    PlayerPrefs::UseMemoryOnly();
    Engine engine(EngineConfig{true});
    // The module owns the device. As the device reports nothing, any press the button sees must
    // come from the driver.
    engine.AddModule(std::make_unique<InputModule>(std::make_unique<QuietDevice>()));
    engine.AddModule(std::make_unique<UIModule>());
    int downs = 0;
    // Both scenes on the driver's way are made by hand here: "Loading" passes straight on to the
    // level, which holds nothing but the accelerator.
    SceneManager::RegisterScene("Loading", 1, [](Scene&) {
        MarlowindLoading::nextlevel.clear();  // the driver only needs the level scene to appear
        SceneManager::LoadScene("InGame1");
    });
    SceneManager::RegisterScene("InGame1", 6, [&downs](Scene&) {
        Canvas* canvas = UIFactory::CreateCanvas("Canvas");
        Button* accel =
            UIFactory::CreateButton("AccelButton", canvas->transform(), {1, 0}, {-200, 200}, {200, 200});
        accel->onPointerDown.AddPersistentListener([&downs] { ++downs; });
    });
    AutoplayOptions o;
    o.theme = 1;
    o.levels = {2};
    o.policy = AutoplayPolicyKind::Throttle;
    std::ostringstream out;
    o.out = &out;
    AutoplayDriver driver(o);
    // Half a second of frames has to be enough to pass "Loading", enter the level and press.
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0f / 60.0f);
        driver.Frame();
    }
    // One press and no more: the button is held, and the quiet device does not undo the hold
    // between frames.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "InGame1");
}

}  // namespace
