/*
 * Checks how the lead cart's trigger handler reacts to each named volume, on a straight ride with
 * a two-cart train. SetUp builds the whole ride and runs one frame before a test acts. A test then
 * either hands a named object straight to HandleTrigger or places a real volume on the track and
 * lets the train roll into it. Results are read back from shared state: the level controller, the
 * throttle, the carts' bodies, the static game flag and the time scale. Delayed effects are
 * bracketed by a check shortly before they are due and another shortly after.
 */
#include "level/AllCartController.h"
#include "level/CanvasButtonEvents.h"
#include "level/CartPhysicChanger.h"
#include "level/DriveFixture.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/CameraTilt.h"

namespace {

// Two pieces of 60 units make a ride 120 long. SetUp adds the CartTriggerCheck to the lead cart
// alone, so whatever a volume does to the rear cart has to come through the lead's handler.
class Triggers : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        pieces = StraightRide(2, 60.0f);
        Manager();
        // Fractions are of the 60-unit piece: 0.1 puts the lead cart at 6 and 0.02 puts the rear
        // one at 1.2, leaving 4.8 units between them.
        lead = Lead(pieces[0], 0.1f);
        rear = Cart("Cart2", pieces[0], 0.02f);
        Control(pieces[0], lead);
        {
            BuildScope scope;
            all = GameObject::Create("Train")->AddComponent<AllCartController>();
        }
        all->Carts = {lead->gameObject(), rear->gameObject()};
        // The new components get a frame to start before a test sends them a trigger.
        Frames(1);
    }
    // Bypasses physics: the object has no collider and no chosen position, so the reaction can
    // depend only on what the object is, chiefly its name. No frame runs here, so a check placed
    // straight after Enter sees just what HandleTrigger did itself.
    void Enter(const std::string& name) {
        {
            BuildScope scope;
            volume = GameObject::Create(name);
        }
        trigger->HandleTrigger(*volume);
    }
    // Drives the throttle up for `seconds` (target speed 25 per 2 s of holding).
    void Hold(float seconds) {
        // The accelerator is still held when this returns, so later waits go on raising the
        // target. A test that needs a steady or falling speed must call istriggermove(false)
        // itself.
        sc->istriggermove(true);
        Seconds(seconds);
    }
    // Every piece commanded to `speed` as a throttle change would, and the train rolling at it.
    void Cruise(float speed) {
        // Both the acceleration and the brakes get the same target, so neither works against the
        // velocity set on the next line. The throttle slider is left as it was.
        for (tt::Track* p : pieces) p->acceleration->targetSpeed = p->brakes->targetSpeed = speed;
        for (tt::TrackCart* c : {lead, rear}) c->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, speed));
    }
    // Holds only for the first stage of a crash: once a split's freeze is over the mass is 100000,
    // and this returns false although the cart is still off the track.
    static bool Wrecked(tt::TrackCart* c) {
        auto* rb = c->GetComponent<Rigidbody>();
        return !c->enabled() && rb->mass() == 100.0f;
    }

    std::vector<tt::Track*> pieces;
    tt::TrackCart* lead = nullptr;
    tt::TrackCart* rear = nullptr;
    AllCartController* all = nullptr;
    // The object made by the latest Enter call; volumes placed with Volume() are not recorded
    // here.
    GameObject* volume = nullptr;
};

TEST_F(Triggers, StationStopHoldsTheTrainSixSecondsThenHandsItBack) {
    GameManager::gameIsActive = true;
    lead->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 8));
    rear->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 8));
    Hold(1.0f);  // target 12.5
    Volume("station1", Vector3(0, 0, 20));
    sc->istriggermove(true);
    int frames = 0;
    // Stops on the frame the HUD disappears, so the waits below count from the start of the stop.
    // The 600-frame limit turns a missed volume into a failed assertion instead of an endless
    // loop.
    while (hud->activeSelf() && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(hud->activeSelf()) << "the station volume was never entered";
    // The hidden HUD lets go of the accelerator; the stop's brake holds the train.
    sc->istriggermove(false);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(lead->CurrentTrack()->brakes->targetSpeed, 0.0f);
    EXPECT_LT(Speed(lead), 0.5f);
    // 5.8 s into the stop the HUD must still be hidden; the next wait brings it to 6.2 s, so the
    // hand-back is pinned to around six seconds.
    Seconds(2.8f);
    EXPECT_FALSE(hud->activeSelf());
    Seconds(0.4f);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(GameManager::gameIsActive);
    EXPECT_FALSE(FailedSceneLoaded());
}

// One row of the threshold table; crashes is the expected outcome for that speed and cap.
struct SpeedCheckCase {
    float mainSpeed;
    float cap;
    bool crashes;
};
class SpeedCheck : public Triggers, public ::testing::WithParamInterface<SpeedCheckCase> {};

// The limit moves with the cap and is inclusive: with a cap of 70 a speed of 60 crashes and 59
// passes, and with 90 the edge lies between 79.9 and 80. With a cap of 10 the limit is 0, so even
// a commanded speed of 0 crashes.
TEST_P(SpeedCheck, CrashesAtTenBelowTheCap) {
    // The carts are given no velocity in this test; the outcome follows the commanded speed held
    // by the level controller.
    gm->cartMainSpeed = GetParam().mainSpeed;
    sc->cartMaxSpeed = GetParam().cap;
    GameManager::gameIsActive = true;
    Enter("speedCheck");
    EXPECT_EQ(Wrecked(lead), GetParam().crashes);
    EXPECT_EQ(Wrecked(rear), GetParam().crashes);
    EXPECT_EQ(gm->IsInvoking("OnLevelFailed"), GetParam().crashes);
    EXPECT_EQ(GameManager::gameIsActive, !GetParam().crashes);
    // The failure is first queued as an invoke and the scene changes later, so the loaded scene is
    // checked only after 2.1 s.
    Seconds(2.1f);
    EXPECT_EQ(FailedSceneLoaded(), GetParam().crashes);
}

// columns: the main track's commanded speed, the throttle's cap, crash
INSTANTIATE_TEST_SUITE_P(Thresholds, SpeedCheck,
                         ::testing::Values(SpeedCheckCase{60.0f, 70.0f, true}, SpeedCheckCase{59.0f, 70.0f, false},
                                           SpeedCheckCase{0.0f, 10.0f, true}, SpeedCheckCase{80.0f, 90.0f, true},
                                           SpeedCheckCase{79.9f, 90.0f, false}));

TEST_F(Triggers, SpeedCheckVolumeOnTheRideWrecksAFastTrain) {
    // The commanded 65 decides the crash even though the carts roll at 10. The lead cart starts at
    // 6 and the volume is centred at 15, about 0.9 s away, so two seconds are enough to reach it.
    gm->cartMainSpeed = 65.0f;
    Cruise(10.0f);
    Volume("speedCheck", Vector3(0, 0, 15));
    SimSeconds(2.0f);
    EXPECT_TRUE(Wrecked(lead));
    EXPECT_TRUE(Wrecked(rear));
}

TEST_F(Triggers, RightTiltSectionCrashesInTheSameFrameEvenWhenSlow) {
    // Entering only raises the _isRight flag. The crash comes in the next frame, which finds the
    // camera not tilted right and clears the flag again.
    Enter("TiltRight");
    EXPECT_TRUE(trigger->_isRight);
    Frames(1);
    EXPECT_FALSE(trigger->_isRight);
    EXPECT_TRUE(gm->isLevelFailed);
    for (tt::TrackCart* c : {lead, rear}) {
        EXPECT_TRUE(Wrecked(c));
        auto* box = c->GetComponent<BoxCollider>();
        EXPECT_EQ(box->center(), Vector3(0.0f, 1.1f, 0.5f));
        EXPECT_EQ(box->size(), Vector3(1.0f, 1.1f, 3.0f));
    }
    // The split ends in the controller's failure once its freeze is done.
    EXPECT_FALSE(gm->IsInvoking("OnLevelFailed"));
    // The mass tells the two stages apart: 100 right after the crash, then 100000 once the freeze
    // has ended and the failure is queued.
    Seconds(0.8f);
    EXPECT_TRUE(gm->IsInvoking("OnLevelFailed"));
    EXPECT_EQ(lead->GetComponent<Rigidbody>()->mass(), 100000.0f);
}

// Hold leaves the accelerator pressed, so the target climbs by 12.5 a second throughout: 40 after
// 3.2 s, 43.75 after 3.5 s and 56.25 after 4.5 s. The open section is therefore judged again as
// the speed changes, not just once on entry.
TEST_F(Triggers, LeftTiltSectionCrashesOnlyFromCommandedSpeed50) {
    Hold(3.2f);  // throttle 80: target 40
    ASSERT_NEAR(lead->CurrentTrack()->brakes->targetSpeed, 40.0f, 0.5f);
    Enter("TiltLeft");
    Seconds(0.3f);  // still raising the throttle, below 50
    EXPECT_TRUE(trigger->_isLeft);
    EXPECT_FALSE(gm->isLevelFailed);
    EXPECT_TRUE(OnTrack(lead));
    Seconds(1.0f);  // throttle past 100: target 50 and more
    EXPECT_FALSE(trigger->_isLeft);
    EXPECT_TRUE(gm->isLevelFailed);
    EXPECT_TRUE(Wrecked(lead));
}

TEST_F(Triggers, TiltingTheRightWayPassesTheSectionAndTiltCheckClosesIt) {
    CameraTilt* tilt = nullptr;
    {
        BuildScope scope;
        tilt = GameObject::Create("TiltCamera")->AddComponent<CameraTilt>();
    }
    Enter("GyroEnable");
    EXPECT_TRUE(tilt->Enable_Tilt);
    tilt->Enable_Tilt = false;  // the phone's reading is not under test: hold the camera's verdict
    tilt->Right_Tilt = true;
    Enter("TiltRight");
    // Without the right tilt the first of these frames would already wreck the train; with it the
    // section stays open and harmless.
    Frames(10);
    EXPECT_TRUE(trigger->_isRight);
    EXPECT_FALSE(gm->isLevelFailed);
    EXPECT_TRUE(OnTrack(lead));
    // Switched back on so that the check after TiltCheck can show the volume turning it off.
    tilt->Enable_Tilt = true;
    Enter("TiltCheck");
    EXPECT_FALSE(trigger->_isRight);
    EXPECT_FALSE(tilt->Enable_Tilt);
    // With the tilt gone, a section still open would crash in the next frame, so two quiet frames
    // prove that TiltCheck closed it.
    tilt->Right_Tilt = false;
    Frames(2);
    EXPECT_FALSE(gm->isLevelFailed);
}

TEST_F(Triggers, TiltCrashReleasesTheTiltCamera) {
    CameraTilt* tilt = nullptr;
    GameObject* model = nullptr;
    {
        BuildScope scope;
        model = GameObject::Create("Coaster1", lead->transform());
        tilt = GameObject::Create("TiltCamera", model->transform())->AddComponent<CameraTilt>();
    }
    tilt->target = model->transform();
    tilt->Enable_Tilt = true;
    Enter("TiltLeft");
    // Closes the left section by hand, leaving the right one alone to cause the crash in the next
    // frame.
    trigger->_isLeft = false;
    Enter("TiltRight");
    Frames(1);
    EXPECT_TRUE(gm->isLevelFailed);
    EXPECT_FALSE(tilt->target);
    EXPECT_FALSE(tilt->Enable_Tilt);
    // The release has two steps: the target is dropped in the crash frame while the camera still
    // hangs under the model, and the parent is cleared within the next quarter second.
    EXPECT_EQ(tilt->transform()->parent(), model->transform());
    Seconds(0.25f);
    EXPECT_EQ(tilt->transform()->parent(), nullptr);
}

// Both volumes are handled before any frame runs, so the section is closed before its first tilt
// check could wreck the train.
TEST_F(Triggers, TiltCheckClosesTheSection) {
    Enter("TiltRight");
    Enter("TiltCheck");
    Frames(2);
    EXPECT_FALSE(gm->isLevelFailed);
    EXPECT_TRUE(OnTrack(lead));
}

TEST_F(Triggers, TiltCheckTakesDownTiltPromptsThePlayerNeverAnswered) {
    GameObject* prompts[] = {GameObject::Create("ShowTiltpop"), GameObject::Create("RightTilt_Help"),
                             GameObject::Create("LeftTilt_Help")};
    gm->ShowTiltpop = prompts[0];
    gm->RightTilt_Help = prompts[1];
    gm->LeftTilt_Help = prompts[2];
    Enter("GyroEnable");
    Enter("TiltLeft");  // at a low speed a left section passes untilted
    Frames(2);
    // Shows that the prompt was still up before TiltCheck, so the loop below cannot pass because
    // it had already closed by itself.
    EXPECT_TRUE(prompts[0]->activeSelf());
    Enter("TiltCheck");
    Frames(1);
    EXPECT_FALSE(gm->isLevelFailed);
    for (GameObject* p : prompts) EXPECT_FALSE(p->activeSelf()) << p->name;
}

TEST_F(Triggers, WrongTrackStopsSixSecondsThenFails) {
    Enter("trackCrossedTrigger");
    EXPECT_TRUE(gm->isLevelFailed);
    EXPECT_FALSE(hud->activeSelf());
    // The scene must change between 5.9 and 6.1 s after the trigger.
    Seconds(5.9f);
    EXPECT_FALSE(FailedSceneLoaded());
    Seconds(0.2f);
    EXPECT_TRUE(FailedSceneLoaded());
}

// The failed flag and the end of the level are separate: the flag is set and the carts are
// wrecked, yet OnLevelFailed is not queued. With rotation frozen about X and Z the carts can drop
// without pitching or rolling over.
TEST_F(Triggers, FallOffLeavesTheTrackWithoutEndingTheLevel) {
    Enter("levelFailedTrigger");
    EXPECT_TRUE(gm->isLevelFailed);
    for (tt::TrackCart* c : {lead, rear}) {
        EXPECT_TRUE(Wrecked(c));
        auto k = c->GetComponent<Rigidbody>()->constraints();
        EXPECT_TRUE(HasFlag(k, RigidbodyConstraints::FreezeRotationX));
        EXPECT_TRUE(HasFlag(k, RigidbodyConstraints::FreezeRotationZ));
    }
    EXPECT_FALSE(gm->IsInvoking("OnLevelFailed"));
}

TEST_F(Triggers, ParkingEndsTheRideAndLeavingTheParkFreezesTheTrain) {
    GameManager::gameIsActive = true;
    MarlowindLevelSelection::selectedLevel = 4;
    Cruise(10.0f);
    // The volume is only 1 unit deep along the track, so the train can leave it again within the
    // final second at speed 10.
    Volume("parkTrigger", Vector3(0, 0, 14), Vector3(4, 4, 1));
    int frames = 0;
    while (GameManager::gameIsActive && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(GameManager::gameIsActive);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(gm->IsInvoking("LevelComplete"));
    EXPECT_FLOAT_EQ(lead->CurrentTrack()->brakes->targetSpeed, 0.0f);
    // The next throttle change sets the train going again: it leaves the volume and freezes in place.
    Cruise(10.0f);
    SimSeconds(1.0f);
    EXPECT_TRUE(lead->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(rear->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(Triggers, BrakeLessonFreezesTimeUntilThePlayerBrakes) {
    Hold(2.0f);
    // Released first, so that a held accelerator cannot raise the target again after the volume
    // has set it to 0.
    sc->istriggermove(false);
    // Disabled beforehand so that the later check proves the volume turns the slider back on.
    slider->SetEnabled(false);
    Enter("brakeTrigger");
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(gm->firstBreakHelp);
    EXPECT_TRUE(gm->handStopAnimation->activeSelf());
    EXPECT_TRUE(slider->enabled());
    EXPECT_FLOAT_EQ(lead->CurrentTrack()->brakes->targetSpeed, 0.0f);
    Vector3 at = lead->transform()->position();
    // With the time scale at 0 frames still run but the ride does not advance, which is why the
    // positions can be compared exactly.
    Frames(30);
    EXPECT_EQ(lead->transform()->position(), at);  // frozen
    sc->Break();
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(gm->firstBreakHelp);
}

TEST_F(Triggers, SwitchLessonFreezesTimeUntilTheSwitchButton) {
    GameManager::gameIsActive = true;
    Enter("breakTrigger");
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(GameManager::gameIsActive);
    EXPECT_TRUE(gm->firstSwitchHelp);
    EXPECT_TRUE(gm->trackSwitchHandAnim->activeSelf());
    // Frames alone must not end the lesson; it waits for the button.
    Frames(10);
    EXPECT_TRUE(gm->firstSwitchHelp);
    CanvasButtonEvents* button = nullptr;
    {
        BuildScope scope;
        button = GameObject::Create("SwitchButton")->AddComponent<CanvasButtonEvents>();
    }
    button->tSwitch();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(gm->firstSwitchHelp);
    EXPECT_FALSE(gm->trackSwitchHandAnim->activeSelf());
}

TEST_F(Triggers, AiHelpFreezesTimeAndShowsThePopupAndTheAiCart) {
    GameObject* ai = nullptr;
    {
        BuildScope scope;
        ai = GameObject::Create("AiCart");
    }
    // Hidden first, so that finding it active afterwards is the volume's doing.
    ai->SetActive(false);
    gm->AiCart = ai;
    GameManager::gameIsActive = true;
    Enter("AiBrakeTrigger");
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(GameManager::gameIsActive);
    EXPECT_TRUE(gm->aiHelpPopUp->activeSelf());
    EXPECT_TRUE(ai->activeSelf());
}

// No frame runs between Enter and the check, so the permission has to change inside HandleTrigger
// itself.
TEST_F(Triggers, SwitchPermissionFollowsTheLastVolume) {
    Enter("canSwitch");
    EXPECT_TRUE(sc->canSwitch);
    Enter("cannotSwitch");
    EXPECT_FALSE(sc->canSwitch);
}

TEST_F(Triggers, SnowFollowsItsVolumes) {
    // Manager() creates the snow object inactive, so the first check sees a real change.
    Enter("Startsnoweffect");
    EXPECT_TRUE(gm->snowparticle->activeSelf());
    Enter("Stopsnoweffect");
    EXPECT_FALSE(gm->snowparticle->activeSelf());
}

TEST_F(Triggers, CartPhysicChangerSetsEveryCouplingsStrength) {
    ConfigurableJoint* coupling = nullptr;
    ConfigurableJoint* notCoupling = nullptr;
    {
        BuildScope scope;
        coupling = rear->gameObject()->AddComponent<ConfigurableJoint>();
        // This joint is connected to no body and belongs to no cart, so it must keep its 1e6.
        notCoupling = GameObject::Create("Anchor")->AddComponent<ConfigurableJoint>();
    }
    coupling->SetConnectedBody(lead->GetComponent<Rigidbody>());
    coupling->SetBreakForce(1e6f);
    notCoupling->SetBreakForce(1e6f);
    // The joint list is collected at start.
    trigger->SetEnabled(false);
    {
        BuildScope scope;
        // The first check already started during SetUp, before the coupling existed. A new one is
        // added to collect it, and the old one is disabled so that just one reacts.
        auto* again = lead->gameObject()->AddComponent<CartTriggerCheck>();
        trigger->SetEnabled(false);
        trigger = again;
    }
    Frames(1);
    GameObject* v = nullptr;
    {
        BuildScope scope;
        v = GameObject::Create("cartPhysicChanger");
        // A single value feeds both limits: 1500 becomes the break force as well as the break
        // torque.
        v->AddComponent<CartPhysicChanger>()->breakTorque = 1500;
    }
    trigger->HandleTrigger(*v);
    EXPECT_FLOAT_EQ(coupling->breakForce(), 1500.0f);
    EXPECT_FLOAT_EQ(coupling->breakTorque(), 1500.0f);
    EXPECT_FLOAT_EQ(notCoupling->breakForce(), 1e6f);
}

TEST_F(Triggers, UnknownVolumesAreIgnored) {
    GameManager::gameIsActive = true;
    Enter("SomethingElse");
    // Two frames are run so that a reaction delayed to the next update would show up too.
    Frames(2);
    EXPECT_TRUE(GameManager::gameIsActive);
    EXPECT_TRUE(OnTrack(lead));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
