/*
 * Loads the real level scenes by theme and level and checks what they build, how their registered
 * parts are run, and how the pause page, sound toggle, retry and help popup react to scripted taps
 * and keys. The fixture resets the static game state, creates a platform and registers the scenes;
 * a test then adds any scene parts it needs before calling Play, since parts run while the scene
 * is being built. Play writes the choice of theme and level before loading. Scenes outside the
 * level are replaced by empty ones that note their name in a shared list, so leaving a level can
 * be checked without building its destination.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/MarlowindTimer.h"
#include "level/OnMouseDownBtn.h"
#include "level/PrefKeys.h"
#include "level/SpeedControl.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "scenes/LevelScene.h"
#include "track/Track.h"
#include "track/TrackCart.h"

namespace {

// Notes when Start runs, so a test can place it relative to other steps. The list belongs to the
// test and must outlive the scene; with none set the probe does nothing.
struct StartProbe : Behaviour {
    std::vector<std::string>* order = nullptr;
    void Start() override {
        if (order) order->push_back("start");
    }
};

// Gives each test a fresh platform and in-memory preferences. The game keeps much of its state in
// statics that survive from one test to the next in the same process, so both SetUp and TearDown
// put them back.
class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        GameManager::gameIsActive = GameManager::gameIsPause = false;
        // All three menus hold their own selected level, so each is cleared; otherwise a choice
        // from an earlier test could carry over.
        MarlowindLevelSelection::selectedLevel = LevelThemeMountain::selectedLevel =
            LevelthemPark::selectedLevel = 0;
        Time::timeScale = 1.0f;
        // Parts are registered globally; any left behind would run in this test's scene too.
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        RegisterLevelScenes();
        // These scenes build nothing and only record that they were loaded. The name is captured
        // as its own string because the callback runs long after the loop.
        for (const char* name : {"LevelComplete", "LevelFailed", "Loading", "Menu"})
            SceneManager::RegisterScene(name, -1,
                                        [this, n = std::string(name)](Scene&) { loads.push_back(n); });
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
    }
    // Preferences and the menu's static must be set before LoadScene, as they choose the level.
    // The static is filled for theme 1 only and zeroed for the others. Two frames let the load
    // happen and the new scene start.
    void Play(int theme, int level, const std::string& scene) {
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, theme);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
        MarlowindLevelSelection::selectedLevel = theme == 1 ? level : 0;
        SceneManager::LoadScene(scene);
        Frames(2);
    }
    void Frames(int n) { platform->engine().RunFrames(n); }
    void Seconds(float s) { platform->engine().RunSeconds(s); }
    ScriptedInputBackend& input() { return *platform->scripted(); }
    static GameObject* Find(const std::string& name) { return GameObject::Find(name); }
    // Find passes over inactive objects, so a hidden object and a missing one both give false.
    // Tests that need to tell them apart go through the controller's fields and activeSelf.
    static bool Active(const std::string& name) { return Find(name) != nullptr; }
    // True if the scene was loaded at any time in this test. Only the four names registered in
    // SetUp are recorded, so asking for a level scene such as InGame1 gives false.
    bool Loaded(const std::string& scene) const {
        return std::find(loads.begin(), loads.end(), scene) != loads.end();
    }

    std::unique_ptr<Platform> platform;
    std::vector<std::string> loads;
};

TEST_F(LevelSceneTest, ThemesHaveTheirScenesAndBuildIndices) {
    EXPECT_EQ(LevelSceneName(1), "InGame1");
    EXPECT_EQ(LevelSceneName(2), "InGame2");
    EXPECT_EQ(LevelSceneName(3), "InGame");
    // A theme outside 1 to 3 gives an empty name rather than falling back to another theme.
    EXPECT_EQ(LevelSceneName(4), "");
    for (const char* s : {"InGame1", "InGame2", "InGame"}) EXPECT_TRUE(SceneManager::HasScene(s)) << s;
    // Loads by build index instead of by name, which shows that index 7 belongs to theme 2's
    // scene.
    SceneManager::LoadScene(7);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "InGame2");
}

TEST_F(LevelSceneTest, BuildsTheControllerAndItsSceneObjects) {
    Play(1, 1, "InGame1");
    GameManager* gm = GameManager::_instance;
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->gameObject()->name, "GameManager");
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->GetComponent<Camera>());
    EXPECT_EQ(gm->maincamera.get(), cam);
    ASSERT_TRUE(gm->HUD);
    EXPECT_EQ(gm->HUD->name, "HUD");
    ASSERT_TRUE(gm->pausePage);
    EXPECT_FALSE(gm->pausePage->activeSelf());
    ASSERT_TRUE(gm->timer);
    EXPECT_TRUE(gm->timer->GetComponent<MarlowindTimer>());
    EXPECT_TRUE(gm->timer->GetComponent<MarlowindTimer>()->timerTxt);
    // Loops over the addresses of the controller's fields, so each one is checked in place for
    // being filled, whether or not its object is active.
    for (auto* field : {&gm->aiHelpPopUp, &gm->okBtn, &gm->handStopAnimation, &gm->trackSwitchHandAnim,
                        &gm->ShowTiltpop, &gm->RightTilt_Help, &gm->LeftTilt_Help})
        EXPECT_TRUE(*field);
    EXPECT_FALSE(gm->aiHelpPopUp->activeSelf());
    EXPECT_FALSE(gm->handStopAnimation->activeSelf());
    // The pause page's buttons go by name.
    for (const char* name : {"playBtn", "retryBtn", "homeBtn", "closePause", "SOUNDON", "SOUNDOFF"}) {
        // The page is still closed here, so its buttons are reached through its transform by path;
        // a global Find would not see them.
        Transform* t = gm->pausePage->transform()->Find("Panel/" + std::string(name));
        ASSERT_TRUE(t) << name;
        EXPECT_TRUE(t->gameObject()->GetComponent<OnMouseDownBtn>()) << name;
    }
    // The content is the controller's, created when it started.
    ASSERT_TRUE(gm->lvl);
    EXPECT_EQ(gm->lvl->name, "level1n");
    ASSERT_TRUE(gm->mainTrack);
    EXPECT_EQ(gm->mainTrack->gameObject()->name, "TrackMain");
}

TEST_F(LevelSceneTest, PartsRunInOrderAndSeeWhatEarlierPartsFilled) {
    // Parts are registered out of order on purpose: 300, 100, 100, 200, 200. They must run by
    // number, ties in order of registration, and a second part under the same name takes the place
    // of the first, which gives early, tie, new, late.
    std::vector<std::string> ran;
    GameObject* rig = nullptr;
    AddLevelScenePart("late", 300, [&](LevelSceneRefs& r) {
        ran.push_back("late");
        // The rig is captured by reference and is still null at registration; it is compared when
        // the part runs, after the early part has created it.
        EXPECT_EQ(r.cartcamera, rig);
    });
    AddLevelScenePart("early", 100, [&](LevelSceneRefs& r) {
        ran.push_back("early");
        EXPECT_TRUE(r.gameManager);
        EXPECT_TRUE(r.HUD);
        EXPECT_EQ(r.theme, 1);
        EXPECT_EQ(r.contentName, "level1n");
        EXPECT_TRUE(r.contentValid);
        rig = GameObject::Create("CartCameraRig");
        r.cartcamera = rig;
    });
    AddLevelScenePart("tie", 100, [&](LevelSceneRefs&) { ran.push_back("tie"); });
    AddLevelScenePart("replaced", 200, [&](LevelSceneRefs&) { ran.push_back("old"); });
    AddLevelScenePart("replaced", 200, [&](LevelSceneRefs&) { ran.push_back("new"); });
    Play(1, 1, "InGame1");
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "tie", "new", "late"}));
    ASSERT_TRUE(GameManager::_instance);
    // What a part puts into the shared references must end up in the controller's field, not just
    // be visible to later parts.
    EXPECT_EQ(GameManager::_instance->cartcamera.get(), rig);
}

TEST_F(LevelSceneTest, AfterAwakeCallsSeeLiveColliders) {
    std::vector<std::string> order;
    AddLevelScenePart("pair", 100, [&](LevelSceneRefs& r) {
        auto* a = GameObject::Create("BoxA")->AddComponent<BoxCollider>();
        auto* b = GameObject::Create("BoxB")->AddComponent<BoxCollider>();
        // The hook runs after this part has returned, so it keeps its own Ref copies of the
        // colliders instead of referring to these locals.
        Ref<BoxCollider> ra(a), rb(b);
        r.afterAwake.push_back([&order, ra, rb] {
            order.push_back("hook");
            // Captures the log around this one call: a warning about IgnoreCollision would mean
            // the colliders were not yet live when the hook ran.
            LogCapture log;
            Physics::IgnoreCollision(ra.get(), rb.get(), true);
            EXPECT_EQ(log.Count(LogLevel::Warning, "IgnoreCollision"), 0);
        });
    });
    AddLevelScenePart("starts", 200, [&](LevelSceneRefs&) {
        auto* probe = GameObject::Create("Probe")->AddComponent<StartProbe>();
        // Set straight after the component is added, because Start comes later, once the hooks
        // have run; the expected order is hook, then start.
        probe->order = &order;
    });
    Play(1, 1, "InGame1");
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "start"}));
}

TEST_F(LevelSceneTest, TrainIsPutOnTheMainTrackOfTheContent) {
    // The train comes from the drive parts, which must be registered before the scene is loaded.
    // Tests that leave this out get a level without them.
    RegisterDriveSceneParts();
    Play(1, 2, "InGame1");  // level 2 has a switch
    GameManager* gm = GameManager::_instance;
    ASSERT_TRUE(gm);
    ASSERT_FALSE(gm->allCarts.empty());
    for (auto& c : gm->allCarts) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->CurrentTrack(), gm->mainTrack.get());
    }
    ASSERT_TRUE(gm->speedControl);
    ASSERT_FALSE(gm->speedControl->courses.empty());
    // The speed control's first course must be the very track the carts stand on, so the two are
    // compared as pointers.
    EXPECT_EQ(gm->speedControl->courses.front().track.get(), gm->mainTrack.get());
    EXPECT_TRUE(gm->speedControl->tSwitcher);
    EXPECT_TRUE(gm->crashPopupHandler);
    EXPECT_TRUE(gm->timeoutpopup);
}

TEST_F(LevelSceneTest, PauseButtonOpensThePageAndPlayClosesItWhileTimeIsFrozen) {
    RegisterDriveSceneParts();
    Play(1, 1, "InGame1");
    Seconds(17.1f);  // the first level's opening
    ASSERT_TRUE(Active(LevelHud::pauseButton));
    ASSERT_TRUE(input().Tap(LevelHud::pauseButton));
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Active("PausePage"));
    EXPECT_FALSE(Active("HUD"));
    ASSERT_TRUE(input().Tap("playBtn"));
    // Time scale is 0 here, yet the press must still play and finish: after 5 frames the page is
    // still up, and after 30 more it has closed. A press driven by scaled time would never end.
    Frames(5);
    EXPECT_TRUE(Active("PausePage")) << "the press plays before the action";
    Frames(30);
    EXPECT_FALSE(Active("PausePage"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(Active("HUD"));
    EXPECT_FALSE(GameManager::gameIsPause);
}

TEST_F(LevelSceneTest, BackKeyTogglesThePausePageWhileDriving) {
    Play(1, 1, "InGame1");
    Seconds(17.1f);
    // Set by hand because nobody drives in this test.
    GameManager::gameIsActive = true;  // past the accelerate lesson
    input().TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Active("PausePage"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    // The second press arrives with time stopped, so the key has to be read on frozen frames as
    // well.
    input().TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(Active("PausePage"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(LevelSceneTest, SoundToggleSwapsFacesAndWritesTheKey) {
    Play(1, 1, "InGame1");
    GameManager::_instance->PauseGame();
    Frames(1);
    ASSERT_TRUE(Active("SOUNDON"));
    EXPECT_FALSE(Active("SOUNDOFF"));
    ASSERT_TRUE(input().Tap("SOUNDON"));
    Frames(30);
    // The key is stored inverted: 1 means muted, 0 means sound on. Tapping the SOUNDON face
    // therefore writes 1 and swaps in SOUNDOFF.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::soundKey), 1);
    EXPECT_FALSE(Active("SOUNDON"));
    EXPECT_TRUE(Active("SOUNDOFF"));
    ASSERT_TRUE(input().Tap("SOUNDOFF"));
    Frames(30);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::soundKey), 0);
    EXPECT_TRUE(Active("SOUNDON"));
    EXPECT_FALSE(Active("SOUNDOFF"));
}

TEST_F(LevelSceneTest, SoundOffAtLoadShowsTheMutedFace) {
    // Written before Play, so the face has to come from the stored key when the scene loads, with
    // no tap involved.
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    Play(1, 1, "InGame1");
    GameManager::_instance->PauseGame();
    Frames(1);
    EXPECT_FALSE(Active("SOUNDON"));
    EXPECT_TRUE(Active("SOUNDOFF"));
}

TEST_F(LevelSceneTest, HomeWithoutPressAnimationLoadsTheMenuAtOnce) {
    Play(1, 1, "InGame1");
    GameManager::_instance->PauseGame();
    Frames(1);
    GameObject* home = Find("homeBtn");
    ASSERT_TRUE(home);
    // With the press animation off the action runs in the tap's own frame, so one frame is enough
    // where other buttons are given 30. Time scale must also be back at 1, or the menu would start
    // frozen.
    home->GetComponent<OnMouseDownBtn>()->EnablePress = false;
    ASSERT_TRUE(input().Tap("homeBtn"));
    Frames(1);
    EXPECT_TRUE(Loaded("Menu"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(GameManager::gameIsPause);
}

TEST_F(LevelSceneTest, RetryLoadsTheLevelAgain) {
    Play(1, 1, "InGame1");
    GameManager* first = GameManager::_instance;
    // The id is saved now because the first controller is destroyed by the reload. The scene name
    // is the same before and after, so only a different id proves that the level was really loaded
    // again.
    const int firstId = first->GetInstanceID();
    first->PauseGame();
    Frames(1);
    ASSERT_TRUE(input().Tap("retryBtn"));
    Frames(30);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "InGame1");
    EXPECT_TRUE(GameManager::_instance);
    EXPECT_NE(GameManager::_instance->GetInstanceID(), firstId);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(LevelSceneTest, CloseAiHelpGivesTheTrainBack) {
    Play(1, 1, "InGame1");
    GameManager* gm = GameManager::_instance;
    // Puts the level by hand into the state the popup leaves it in: page open, time stopped, train
    // not under control. Closing must undo all three.
    gm->aiHelpPopUp->SetActive(true);
    Time::timeScale = 0.0f;
    GameManager::gameIsActive = false;
    Frames(1);
    ASSERT_TRUE(input().Tap("closeAiHelp"));
    Frames(30);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(GameManager::gameIsActive);
    EXPECT_FALSE(gm->aiHelpPopUp->activeSelf());
}

// The scene reads its level file once and hands that reading to every part and to the controller, so a
// file with problems reports each of them once, as reading it alone does.
TEST_F(LevelSceneTest, ALevelFileIsReadOnceSoEachProblemIsLoggedOnce) {
    const std::string name = GameManager::ContentName(1, GameManager::ContentLevel(1, 1));
    const std::string aboutFile = "Level content " + name + ":";
    // The resource root is global, so it is remembered here and put back at the end; the process
    // id in the folder name keeps parallel runs apart.
    const auto savedRoot = Resources::Root();
    const auto root = std::filesystem::temp_directory_path() / ("coaster-readonce-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "levels");
    // Pieces without end poses and a trigger on a piece that does not exist.
    std::ofstream(root / "levels" / (name + ".json"))
        << R"({"pieces": [{"end": {"position": [0, 0, 20]}}, {}], "triggers": [{"name": "x", "at": {"piece": 9}}]})";
    Resources::SetRoot(root);
    LevelContentBuilder::RegisterLevelPrefabs();
    // Counts the messages of one plain reading as the yardstick. If that logs 3, the scene must
    // log 3 as well; a second reading anywhere would make it 6.
    int alone = 0;
    {
        // The inner scope ends this capture before the next one begins, so the messages of the two
        // readings are counted separately.
        LogCapture log;
        LevelContent::Load(name);
        for (const auto& line : log.lines())
            if (line.message.find(aboutFile) != std::string::npos) ++alone;
    }
    // With no problems reported the comparison below would be 0 against 0 and prove nothing.
    ASSERT_GT(alone, 0) << "the broken file should have problems to report";
    LogCapture log;
    Play(1, 1, "InGame1");
    Frames(2);
    int reported = 0;
    for (const auto& line : log.lines())
        if (line.message.find(aboutFile) != std::string::npos) ++reported;
    EXPECT_EQ(reported, alone);
    Resources::SetRoot(savedRoot);
    std::filesystem::remove_all(root);
}

TEST_F(LevelSceneTest, ALevelWithoutContentReturnsToTheMenu) {
    LogCapture log;
    Play(1, 11, "InGame1");  // no theme has content for an eleventh level
    Frames(1);
    // The way back goes through the Loading scene, with Menu left as the scene to load next; Menu
    // itself is not loaded directly.
    EXPECT_TRUE(Loaded("Loading"));
    EXPECT_EQ(MarlowindLoading::nextlevel, "Menu");
}

}  // namespace
