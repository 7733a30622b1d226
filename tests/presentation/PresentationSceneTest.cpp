/*
 * Loads whole levels with their train, cameras, sounds and passengers, and checks how these are
 * connected and how the opening hands over to the ride. Open builds the platform and registers the
 * scenes, then Play stores the chosen level and loads it, so the two are called in that order.
 * Most tests are headless, while the last renders to a private X display and inspects screenshots.
 * Waiting times are set around the opening move, which is over by 17.5 s.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "level/AllCartController.h"
#include "scenes/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/OnMouseDownBtn.h"
#include "level/PrefKeys.h"
#include "level/SpeedControl.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"
#include "menus/MarlowindLoading.h"
#include "platform/Platform.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/AllSounds.h"
#include "presentation/CameraTilt.h"
#include "presentation/EncourageText.h"
#include "presentation/MarlowindCharacters.h"
#include "scenes/PresentationSceneParts.h"
#include "presentation/SmoothFollow.h"
#include "presentation/SoundController.h"
#include "scenes/LevelScene.h"
#include "support/PngImage.h"
#include "support/XvfbServer.h"
#include "track/TrackCart.h"

namespace {

// The level scene with the train and this part, on a headless or a windowed platform.
class PresentationScene : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        MarlowindLoading::nextlevel.clear();
        GameManager::gameIsActive = GameManager::gameIsPause = false;
        MarlowindLevelSelection::selectedLevel = LevelThemeMountain::selectedLevel =
            LevelthemPark::selectedLevel = 0;
        Time::timeScale = 1.0f;
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
    }
    // Must come before Play, Frames or Seconds, which need the platform. A headless platform has
    // scripted input; otherwise a window is tried.
    void Open(bool headless) {
        platform = std::make_unique<Platform>(PlatformOptions{headless, 640, 360});
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        RegisterPresentationSceneParts();
        for (const char* name : {"LevelComplete", "LevelFailed", "Loading", "Menu"})
            SceneManager::RegisterScene(name, -1, [](Scene&) { GameObject::Create("Elsewhere"); });
    }
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        // Shutdown comes before the platform is destroyed, and the display goes last, as a window
        // may still be open on it.
        if (platform) platform->engine().Shutdown();
        platform.reset();
        xvfb.reset();
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
    }
    void Play(int theme, int level, const std::string& scene) {
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, theme);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
        // The static selection holds a level for theme 1 alone and is 0 for the other themes; it
        // and the stored choice are set before the scene loads.
        MarlowindLevelSelection::selectedLevel = theme == 1 ? level : 0;
        SceneManager::LoadScene(scene);
        Frames(2);
    }
    void Frames(int n) { platform->engine().RunFrames(n); }
    void Seconds(float s) { platform->engine().RunSeconds(s); }
    static GameObject* Find(const std::string& name) { return GameObject::Find(name); }

    std::unique_ptr<XvfbServer> xvfb;  // outlives the window: torn down after the platform
    std::unique_ptr<Platform> platform;
};

TEST_F(PresentationScene, WiresTheCamerasOntoTheTrainAndTheController) {
    Open(true);
    Play(1, 1, "InGame1");
    GameManager* gm = GameManager::_instance;
    ASSERT_NE(gm, nullptr);
    GameObject* cart1 = Find("Cart1");
    ASSERT_NE(cart1, nullptr);
    EXPECT_EQ(cart1->tag, "Player");

    // The tilt camera rides on the shown coaster model and is the controller's cart camera.
    CameraTilt* tilt = CameraTilt::instance;
    ASSERT_NE(tilt, nullptr);
    EXPECT_EQ(gm->cartcamera.get(), tilt->gameObject());
    ASSERT_NE(tilt->target1.get(), nullptr);
    // The chain matters: the camera is under target1 and so somewhere under Cart1, which makes the
    // view move with the train.
    EXPECT_EQ(tilt->transform()->parent(), tilt->target1.get());
    EXPECT_TRUE(tilt->transform()->IsChildOf(cart1->transform()));
    ASSERT_NE(tilt->target2.get(), nullptr);

    // The follow camera on "MainCamera" trails a pivot on the lead cart and carries the opening move.
    GameObject* main = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(gm->maincamera.get(), main);
    ASSERT_NE(SmoothFollow::_instance, nullptr);
    EXPECT_EQ(SmoothFollow::_instance->gameObject(), main);
    EXPECT_EQ(SmoothFollow::_instance->target->parent(), cart1->transform());

    GameObject* driver = GameObject::FindWithTag("driverCam");
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->transform()->IsChildOf(cart1->transform()));
    // Just the Camera component is off here; the camera button turns it on later.
    EXPECT_FALSE(driver->GetComponent<Camera>()->enabled());

    // Effects the level scripts reach.
    ASSERT_NE(gm->snowparticle.get(), nullptr);
    EXPECT_FALSE(gm->snowparticle->activeSelf());
    ASSERT_NE(gm->rainPrefab.get(), nullptr);
    EXPECT_NE(gm->rainPrefab->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_EQ(gm->encouragementTxt.size(), 4u);
    EXPECT_NE(EncourageText::instance, nullptr);
    ASSERT_NE(AllSounds::_instance, nullptr);
    EXPECT_EQ(AllSounds::_instance->allSounds.size(), 4u);
    for (auto& s : AllSounds::_instance->allSounds) EXPECT_NE(s.get(), nullptr);
    auto* sc = Find("SoundController")->GetComponent<SoundController>();
    ASSERT_NE(sc, nullptr);
    EXPECT_NE(sc->VertSlider.get(), nullptr) << "the throttle slider is found on the HUD";
    // The pause page's sound toggle reaches the ride-start sounds and the music.
    int toggles = 0;
    // The argument true includes inactive objects, which the hidden pause page needs.
    for (OnMouseDownBtn* b : FindObjectsOfType<OnMouseDownBtn>(true))
        if (b->gameObject()->name == "SOUNDON" || b->gameObject()->name == "SOUNDOFF") {
            ++toggles;
            EXPECT_EQ(b->SC.get(), sc);
            EXPECT_EQ(b->BG.get(), sc->BgSoundObj.get());
            EXPECT_NE(b->AP.get(), nullptr);
        }
    // The count also keeps the loop from passing when no toggle is found.
    EXPECT_EQ(toggles, 2);
}

TEST_F(PresentationScene, FirstLevelOpensOnTheMainCameraThenHandsOverToTheTrainCamera) {
    Open(true);
    Play(1, 1, "InGame1");
    Camera* mainCam = GameObject::FindWithTag("MainCamera")->GetComponent<Camera>();
    EXPECT_EQ(Camera::current(), mainCam) << "the opening move is watched";
    // Long enough for the opening to end, after which the main camera is off and the tilt camera
    // is current.
    Seconds(17.5f);
    EXPECT_FALSE(mainCam->enabled());
    EXPECT_EQ(Camera::current(), CameraTilt::instance->GetComponent<Camera>());
    // The camera button goes to the driver's seat and on to the follow camera.
    GameManager::_instance->ChangeCam();
    EXPECT_EQ(Camera::current(), GameObject::FindWithTag("driverCam")->GetComponent<Camera>());
    GameManager::_instance->ChangeCam();
    EXPECT_EQ(Camera::current(), mainCam);
}

TEST_F(PresentationScene, RidersBoardDuringTheOpeningAndJoinTheRidersList) {
    Open(true);
    Play(1, 1, "InGame1");
    std::vector<MarlowindCharacters*> riders;
    // Station passengers are left out: they wait for a stop and would not be seated within the 6
    // s.
    for (MarlowindCharacters* c : FindObjectsOfType<MarlowindCharacters>())
        if (!c->isStationCharacter) riders.push_back(c);
    ASSERT_GE(riders.size(), 4u);
    Seconds(6.0f);
    for (MarlowindCharacters* c : riders) {
        EXPECT_TRUE(c->isEntered) << c->gameObject()->name;
        EXPECT_NE(c->transform()->GetComponentInParent<TarWhistle::Track::TrackCart>(), nullptr);
    }
    ASSERT_NE(AllCartController::instance, nullptr);
    // An equal size fails if a rider joins twice or a waiting station passenger joins early.
    EXPECT_EQ(AllCartController::instance->anim.size(), riders.size());
}

TEST_F(PresentationScene, StationPassengersBoardWhenTheTrainStopsAtTheStation) {
    Open(true);
    Play(1, 2, "InGame1");  // level 2 has a station
    std::vector<MarlowindCharacters*> waiting;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("StationChars"))
        waiting.push_back(g->GetComponent<MarlowindCharacters>());
    ASSERT_FALSE(waiting.empty()) << "the level has a station";
    Seconds(17.5f);
    ASSERT_TRUE(platform->scripted()->Press(DriveHud::accelerator));
    // Drive until the station stop wakes the waiting passengers.
    for (int i = 0; i < 60 * 90 && !waiting.front()->isWalking; ++i) Frames(1);
    ASSERT_TRUE(waiting.front()->isWalking) << "the train never stopped at the station";
    ASSERT_TRUE(platform->scripted()->Release(DriveHud::accelerator));
    Seconds(5.5f);  // within the 6 s stop
    for (MarlowindCharacters* c : waiting) {
        EXPECT_TRUE(c->isEntered) << c->gameObject()->name;
        ASSERT_NE(c->transform()->parent(), nullptr);
        // Activation moves the passenger under the cart its currentCart names, so it rides off
        // with the train.
        EXPECT_EQ(c->transform()->parent()->gameObject()->name, c->currentCart);
    }
}

// The wind through a roll streams back past the riders and is gone before the cameras behind the train
// (the nearest 5 m back), so no streak ever crosses a camera's near plane.
TEST_F(PresentationScene, RollWindStreaksEndBeforeTheCamerasBehindTheTrain) {
    Open(true);
    Play(1, 3, "InGame1");
    GameObject* cart = Find("Cart1");
    ASSERT_NE(cart, nullptr);
    Transform* found = cart->transform()->Find("WindEffect");  // hidden until a roll
    ASSERT_NE(found, nullptr);
    GameObject* wind = found->gameObject();
    // Switched on by hand, so the test needs no roll to reach the effect.
    wind->SetActive(true);
    auto* ps = wind->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // Positions are measured in the space of the effect's parent, so the train's own movement
    // drops out; negative z is behind.
    Transform* lead = wind->transform()->parent();
    float rearmost = 100.0f;
    int seen = 0;
    for (int f = 0; f < 180; ++f) {
        Frames(1);
        for (const Particle& p : ps->particles()) {
            rearmost = std::min(rearmost, lead->InverseTransformPoint(ps->WorldPosition(p)).z);
            // Counts a particle once for each frame it lives: 10 particles alive for 100 frames
            // add 1000. The total shows that the minimum was taken over real streaks.
            ++seen;
        }
    }
    EXPECT_GT(seen, 1000);
    // The furthest-back streak may reach 4 m behind, which leaves 1 m before the nearest camera.
    EXPECT_GT(rearmost, -4.0f);
}

TEST_F(PresentationScene, ScreenshotOfTheFirstLevelShowsSkyGroundAndTrain) {
    xvfb = std::make_unique<XvfbServer>();
    if (!xvfb->Start()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    // SDL reads this when its video starts, so it must be set before Open creates the window.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Open(false);
    if (platform->headless()) GTEST_SKIP() << "no GL window on the private display";
    Play(1, 1, "InGame1");
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("coaster_pres_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The request is answered by a later frame, so two frames run before the file is read back.
    auto shot = [&](const std::string& name) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(platform->renderer()->RequestScreenshot(path));
        Frames(2);
        return PngImage::LoadKept(path, name);
    };
    // Long frames keep the software-rendered run short; physics still steps every 0.02 s.
    platform->engine().RunSeconds(4.0f, 0.1f);
    PngImage opening = shot("opening.png");  // the opening move over the station
    // 4 s plus 14 s is 18 s, past the 17.5 s by which the opening is over, so this shot comes from
    // the train's camera.
    platform->engine().RunSeconds(14.0f, 0.1f);
    PngImage ride = shot("ride.png");  // behind the train, from the tilt camera
    // A windowed run has no scripted input: hold the accelerator as its button does.
    Find(DriveHud::control)->GetComponent<SpeedControl>()->istriggermove(true);
    platform->engine().RunSeconds(8.0f, 0.1f);
    PngImage riding = shot("riding.png");  // out on the track
    for (const PngImage* img : {&opening, &ride, &riding}) {
        ASSERT_FALSE(img->empty());
        // A blank or single-colour frame has far fewer than 150 colours, so this catches a picture
        // that was never drawn.
        EXPECT_GT(img->DistinctColours(0, 0, img->width, img->height), 150);
        // Samples the middle of a row 3 pixels below the top edge; index 2 is blue and 0 is red,
        // so blue must be the stronger.
        const uint8_t* top = img->At(img->width / 2, 3);
        EXPECT_GT(top[2], top[0]) << "sky at the top";
    }
}

}  // namespace
