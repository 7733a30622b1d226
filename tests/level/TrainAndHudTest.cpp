/*
 * Loads the scene InGame1 with its train and HUD and plays it through scripted touches, keys and
 * gamepad input. Input set by a test is picked up in the following frames, reaches the speed
 * control, and shows up in the slider, the track's target speed and the motion of the carts.
 * Scenes and scene parts must be registered before the load, and driving tests first run past the
 * 17 s opening, while the HUD is hidden. Preferences, level numbers, pause flags and the time
 * scale are global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "level/CartJointCheck.h"
#include "level/CartTriggerCheck.h"
#include "level/DriveSceneParts.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/SpeedControl.h"
#include "menus/LevelThemeMountain.h"
#include "menus/LevelthemPark.h"
#include "menus/MarlowindLevelSelection.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/LevelScene.h"
#include "track/Track.h"
#include "track/TrackCart.h"

namespace {

class TrainAndHud : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        // These statics outlive a test, so a level left paused or frozen would otherwise carry
        // over into the next one.
        GameManager::gameIsActive = GameManager::gameIsPause = false;
        MarlowindLevelSelection::selectedLevel = LevelThemeMountain::selectedLevel = LevelthemPark::selectedLevel = 0;
        Time::timeScale = 1.0f;
        // Scene parts left registered by an earlier test are dropped first, so the registration
        // below starts from an empty list.
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        // Empty scenes under these names let the level leave for any of them without building a
        // real menu.
        for (const char* name : {"LevelComplete", "LevelFailed", "Loading", "Menu"})
            SceneManager::RegisterScene(name, -1, [](Scene&) {});
        // Level 1 of theme 1: a 17 s opening, then the HUD; the accelerate lesson keeps the level
        // inactive until full throttle.
        PlayerPrefs::SetInt(PrefKeys::SelectTheme, 1);
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, 1);
        // The level number is kept both in the preferences and in this static, and both are set
        // before the scene loads.
        MarlowindLevelSelection::selectedLevel = 1;
        SceneManager::LoadScene("InGame1");
        Frames(2);
    }
    // The parts go before the platform does, and the globals are put back last so that the next
    // test finds its defaults.
    void TearDown() override {
        for (auto& name : LevelScenePartNames()) RemoveLevelScenePart(name);
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
        Time::timeScale = 1.0f;
        MarlowindLevelSelection::selectedLevel = 0;
    }
    void Frames(int n) { platform->engine().RunFrames(n); }
    void Seconds(float s) { platform->engine().RunSeconds(s); }
    // The platform owns the backend, so the reference is good only until TearDown resets it.
    ScriptedInputBackend& input() { return *platform->scripted(); }
    // Gives null both when no shown object has that name and when the object is no cart, so
    // callers can assert on one result.
    static TarWhistle::Track::TrackCart* CartNamed(const std::string& name) {
        GameObject* g = GameObject::Find(name);
        return g ? g->GetComponent<TarWhistle::Track::TrackCart>() : nullptr;
    }
    // Through the throttle: Find sees only shown objects and the HUD is hidden at times.
    static Slider* Throttle() { return GameManager::_instance->speedControl->courses.front().speedSlider.get(); }

    std::unique_ptr<Platform> platform;
};

TEST_F(TrainAndHud, TrainIsCoupledAndStandsOnTheMainTrack) {
    GameManager* gm = GameManager::_instance;
    ASSERT_TRUE(gm);
    // Checked before the loop, which looks the carts up by the names Cart1, Cart2 and so on.
    ASSERT_EQ(gm->allCarts.size(), static_cast<size_t>(DriveHud::cartCount));
    for (int i = 1; i <= DriveHud::cartCount; ++i) {
        TarWhistle::Track::TrackCart* cart = CartNamed("Cart" + std::to_string(i));
        ASSERT_TRUE(cart) << i;
        EXPECT_EQ(cart->CurrentTrack(), gm->mainTrack.get());
        // The lead cart has nothing in front to couple to. It carries the trigger check instead,
        // and the coupling checks below are skipped.
        if (i == 1) {
            EXPECT_TRUE(cart->GetComponent<CartTriggerCheck>());
            continue;
        }
        // Each later cart hangs on the one in front and watches that coupling.
        auto* coupling = cart->GetComponent<ConfigurableJoint>();
        ASSERT_TRUE(coupling) << i;
        EXPECT_EQ(coupling->connectedBody(),
                  CartNamed("Cart" + std::to_string(i - 1))->GetComponent<Rigidbody>());
        EXPECT_TRUE(cart->GetComponent<CartJointCheck>());
    }
    ASSERT_TRUE(gm->coasterHead);
    // As a child of the lead cart, the head moves with it.
    EXPECT_TRUE(gm->coasterHead->transform()->IsChildOf(CartNamed("Cart1")->transform()));
    EXPECT_EQ(GameObject::Find("Control")->GetComponent<SpeedControl>(), gm->speedControl.get());
    Slider* throttle = Throttle();
    ASSERT_TRUE(throttle);
    EXPECT_EQ(throttle->gameObject()->name, "Verticle Slider");
    EXPECT_EQ(throttle->direction, Slider::Direction::BottomToTop);
    EXPECT_FLOAT_EQ(throttle->maxValue, 200.0f);
}

TEST_F(TrainAndHud, HoldingTheAcceleratorDrivesTheTrainAndReleasingStopsIt) {
    // Just past the 17 s opening. Before that the HUD is hidden and the accelerator cannot be
    // pressed.
    Seconds(17.1f);
    ASSERT_TRUE(GameObject::Find("HUD"));
    GameObject* lead = GameObject::Find("Cart1");
    const float startZ = lead->transform()->position().z;
    ASSERT_TRUE(input().Press(DriveHud::accelerator));
    Seconds(3.0f);
    // 3 s at 25 per second give 75. The tolerance of 1 leaves room for a couple of frames before
    // the press takes effect.
    EXPECT_NEAR(Throttle()->value(), 75.0f, 1.0f);
    // Find sees only shown objects, so these two lines check which of the button images is
    // visible.
    EXPECT_TRUE(GameObject::Find("presed"));
    EXPECT_FALSE(GameObject::Find("ISPRESS"));
    EXPECT_EQ(GameObject::Find(DriveHud::speedText)->GetComponent<Text>()->text, "75");
    GameManager* gm = GameManager::_instance;
    // 75 / 60 x 15 = 18.75.
    EXPECT_NEAR(gm->mainTrack->brakes->targetSpeed, 18.75f, 0.5f);  // factor 15 in level 1
    EXPECT_GT(lead->transform()->position().z, startZ + 3.0f);
    // Every cart rolls with the lead: the couplings hold.
    for (int i = 2; i <= DriveHud::cartCount; ++i)
        EXPECT_TRUE(CartNamed("Cart" + std::to_string(i))->GetComponent<ConfigurableJoint>()) << i;
    ASSERT_TRUE(input().Release(DriveHud::accelerator));
    // Releasing clears the throttle at once, but the train needs time to roll out, so its velocity
    // is read only after 3 s.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Throttle()->value(), 0.0f);
    EXPECT_LT(lead->GetComponent<Rigidbody>()->velocity().magnitude(), 0.5f);
    // Coming to a stop on the track must not count as losing the level.
    EXPECT_FALSE(gm->isLevelFailed);
}

TEST_F(TrainAndHud, KeyboardHoldsTheAcceleratorBrakesAndPauses) {
    Seconds(17.1f);
    SpeedControl* sc = GameManager::_instance->speedControl.get();
    input().PressKey(KeyCode::UpArrow);
    // One second is worth 25, and the limit of 20 allows for the frames the key press needs to
    // arrive.
    Seconds(1.0f);
    EXPECT_TRUE(sc->iswalking);
    EXPECT_GT(Throttle()->value(), 20.0f);
    input().ReleaseKey(KeyCode::UpArrow);
    // Letting go alone would take only about 3 off the speedometer in two frames, at 100 per
    // second. The zero below therefore comes from the brake key.
    input().TapKey(KeyCode::S);
    Frames(2);
    EXPECT_FALSE(sc->iswalking);
    EXPECT_FLOAT_EQ(Throttle()->value(), 0.0f);
    EXPECT_FLOAT_EQ(sc->speed, 0.0f);
    GameManager::gameIsActive = true;  // as after the accelerate lesson: Esc pauses only a live level
    input().TapKey(KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(GameManager::gameIsPause);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    // Frames still run and read input at time scale 0, which is what lets the same key end the
    // pause.
    input().TapKey(KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(GameManager::gameIsPause);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

// The pad drives as the keyboard does; its right trigger's depth is where the throttle stops rising.
TEST_F(TrainAndHud, GamepadTriggerDepthIsTheThrottleAndButtonsBrakeSwitchAndPause) {
    Seconds(17.1f);
    SpeedControl* sc = GameManager::_instance->speedControl.get();
    input().ConnectGamepad();
    // A depth of 0.25 allows a quarter of the slider's 200, so the throttle must rest at 50.
    input().SetGamepadAxis(GamepadAxis::RightTrigger, 0.25f);
    Seconds(4.0f);  // 25 a second: past a quarter of 200 unless the depth holds it
    EXPECT_TRUE(sc->iswalking);
    EXPECT_NEAR(Throttle()->value(), 50.0f, 1.0f);
    // Full depth lifts the limit to 200, and one second adds 25 to the 50 already there.
    input().SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(Throttle()->value(), 75.0f, 1.0f) << "pressed deeper, it rises again";
    input().SetGamepadAxis(GamepadAxis::RightTrigger, 0.0f);
    Frames(2);
    EXPECT_FALSE(sc->iswalking);

    // The left trigger brakes on the way down, as B does.
    for (int way = 0; way < 2; ++way) {
        // Each way of braking needs a moving speedometer to stop. The release alone could not
        // bring it to zero within two frames.
        input().SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
        Seconds(1.0f);
        input().SetGamepadAxis(GamepadAxis::RightTrigger, 0.0f);
        if (way == 0)
            input().SetGamepadAxis(GamepadAxis::LeftTrigger, 0.9f);
        else
            input().TapGamepadButton(GamepadButton::B);
        Frames(2);
        EXPECT_FLOAT_EQ(sc->speed, 0.0f) << way;
        // The left trigger is let go before the second pass, or it would still be braking when B
        // is tested.
        input().SetGamepadAxis(GamepadAxis::LeftTrigger, 0.0f);
        Frames(1);
    }

    GameManager::gameIsActive = true;
    input().TapGamepadButton(GamepadButton::Start);
    Frames(2);
    EXPECT_TRUE(GameManager::gameIsPause);
    input().TapGamepadButton(GamepadButton::Start);
    Frames(2);
    EXPECT_FALSE(GameManager::gameIsPause);

    // A pad pulled out mid-press lets go of everything.
    input().SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    // The press has to register first, or the check after the disconnect would pass without
    // showing anything.
    Frames(2);
    EXPECT_TRUE(sc->iswalking);
    // The script never sets the trigger back to 0, so the disconnect alone must end the press and
    // clear the axis.
    input().ConnectGamepad(false);
    Frames(2);
    EXPECT_FALSE(sc->iswalking);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
}

TEST_F(TrainAndHud, ACouplingBreakRumblesThePad) {
    input().ConnectGamepad();
    Frames(1);
    CartJointCheck* check = CartNamed("Cart3")->GetComponent<CartJointCheck>();
    ASSERT_TRUE(check);
    // Set by hand, because this test does not wait for the opening to finish.
    check->gameIsRunning = true;
    // Removing the joint at once stands in for a break in the physics. The check has to notice the
    // missing joint in the frames that follow.
    Object::DestroyImmediate(CartNamed("Cart3")->GetComponent<ConfigurableJoint>());
    Frames(2);
    // Asserted and not merely expected, because reading the front of an empty list is undefined.
    ASSERT_FALSE(input().rumbles().empty());
    EXPECT_GT(input().rumbles().front().high, 0.5f);
}

TEST_F(TrainAndHud, DrivingKeysDoNothingWhileTheHudIsHidden) {
    // During the opening the HUD is hidden.
    SpeedControl* sc = GameManager::_instance->speedControl.get();
    input().PressKey(KeyCode::W);
    // With the HUD shown, one second of this key would be worth 25 on the throttle.
    Seconds(1.0f);
    EXPECT_FALSE(sc->iswalking);
    EXPECT_FLOAT_EQ(Throttle()->value(), 0.0f);
}

// A coupling-strength volume written in a level file reaches every coupling of the train when the lead
// cart enters it.
TEST_F(TrainAndHud, CouplingStrengthVolumeFromALevelFileSetsEveryCoupling) {
    // Only breakTorque is given, yet the checks below want 40 for the breaking force as well, so
    // the one value has to set both.
    auto doc = nlohmann::json::parse(R"({
      "pieces": [{"end": {"position": [0, 0, 40]}}],
      "triggers": [{"name": "cartPhysicChanger", "at": {"piece": 0, "t": 0.5}, "params": {"breakTorque": 40}}],
      "scenery": {"terrain": false}
    })");
    auto content = LevelContent::Parse(doc, "weak");
    ASSERT_TRUE(content);
    ASSERT_TRUE(LevelContentBuilder::Build(*content));
    GameObject* volume = GameObject::Find("cartPhysicChanger");
    ASSERT_TRUE(volume);
    TarWhistle::Track::TrackCart* lead = CartNamed("Cart1");
    ASSERT_TRUE(lead);
    // Hands the volume to the lead cart directly, so the result does not depend on driving there.
    lead->GetComponent<CartTriggerCheck>()->HandleTrigger(*volume);
    int couplings = 0;
    for (int i = 2; i <= DriveHud::cartCount; ++i)
        for (ConfigurableJoint* j :
             CartNamed("Cart" + std::to_string(i))->gameObject()->GetComponents<ConfigurableJoint>()) {
            // Counted because the checks in this loop would never run if no joint were found, and
            // the test would then pass on nothing.
            ++couplings;
            EXPECT_FLOAT_EQ(j->breakForce(), 40.0f) << i;
            EXPECT_FLOAT_EQ(j->breakTorque(), 40.0f) << i;
        }
    // One coupling for each cart behind the lead.
    EXPECT_EQ(couplings, DriveHud::cartCount - 1);
}

}  // namespace
