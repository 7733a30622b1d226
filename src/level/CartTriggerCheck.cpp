/*
 * Maps the trigger volumes a cart enters, by object name, to level events: camera and rider
 * changes, paused lessons, stations, hints and several ways to fail. Start gathers the carts,
 * characters and couplings, and the station characters follow shortly after; HandleTrigger acts on
 * those lists. TiltLeft and TiltRight set a flag that LateUpdate checks each frame against the
 * player's lean, until TiltCheck clears it or TiltCrash wrecks the train.
 */
#include "level/CartTriggerCheck.h"

#include "level/AllCartController.h"
#include "level/CartPhysicChanger.h"
#include "level/CrashStaging.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/PresentationLinks.h"
#include "level/SpeedControl.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunContext.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "track/Track.h"
#include "track/TrackCart.h"

using TarWhistle::Track::Track;
using TarWhistle::Track::TrackCart;

namespace {

// An empty or expired reference is skipped, so a level may leave out any of these objects.
void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}

TrackCart* LeadCart() {
    GameObject* lead = GameObject::Find("Cart1");
    return lead ? lead->GetComponent<TrackCart>() : nullptr;
}

SpeedControl* ControlOnScene() {
    GameObject* control = GameObject::Find("Control");
    return control ? control->GetComponent<SpeedControl>() : nullptr;
}

// Both values come from the saved preferences, so the tilt hints depend on what was last stored
// there, not on the loaded scene.
bool FirstLevelOfFirstTheme() {
    return PlayerPrefs::GetInt(PrefKeys::selectedLevel) == 1 && PlayerPrefs::GetInt(PrefKeys::SelectTheme) == 1;
}

// A coupling joins two carts; the joints that hold a cart on its rail are the track's own business.
bool IsCoupling(const ConfigurableJoint& j) {
    // Both ends must be carts. A joint without a connected body, or tied to a body that is no
    // cart, is left out and keeps its break limits.
    if (!j.GetComponent<TrackCart>()) return false;
    Rigidbody* other = j.connectedBody();
    return other && other->GetComponent<TrackCart>();
}


// Calls fn for each rider still alive; without a controller in the scene nothing happens.
template <class Fn>
void ForEachRider(Fn&& fn) {
    if (AllCartController* all = AllCartController::instance)
        for (auto& a : all->anim)
            if (Animator* an = a.get()) fn(*an);
}

}  // namespace

CartTriggerCheck::CartTriggerCheck() {
    // Start invokes the method through this string, so the two names must stay the same.
    RegisterMethod("GetStationCharacter", &CartTriggerCheck::GetStationCharacter);
}

void CartTriggerCheck::Start() {
    allCarts.clear();
    for (TrackCart* c : FindObjectsOfType<TrackCart>()) allCarts.push_back(c);
    PresentationLinks::CollectCharacters(allCharacters);
    allJoints.clear();
    for (ConfigurableJoint* j : FindObjectsOfType<ConfigurableJoint>())
        if (IsCoupling(*j)) allJoints.push_back(j);
    // The station characters are looked up 0.2 seconds later, so allStationCharacters is not
    // filled by Start itself. A station1 volume entered before then would board whatever the list
    // held already.
    Invoke("GetStationCharacter", 0.2f);
}

void CartTriggerCheck::GetStationCharacter() {
    allStationCharacters.clear();
    for (GameObject* g : GameObject::FindGameObjectsWithTag("StationChars")) allStationCharacters.push_back(g);
}

void CartTriggerCheck::BrakeLeadCartTrack() {
    // Acts on the track the lead cart is on at this moment. Setting the target speed to zero asks
    // that track's brakes for a stop; with no lead cart or no track nothing changes.
    if (TrackCart* lead = LeadCart())
        if (Track* t = lead->CurrentTrack()) t->brakes->targetSpeed = 0.0f;
}

void CartTriggerCheck::OnTriggerEnter(Collider& other) {
    if (GameObject* g = other.gameObject()) HandleTrigger(*g);
}

void CartTriggerCheck::OnTriggerExit(Collider& other) {
    GameObject* g = other.gameObject();
    if (!g || g->name != "parkTrigger") return;
    // Once a cart has left the parking volume the whole train is made kinematic, so forces and
    // joints no longer move it.
    if (AllCartController* all = AllCartController::instance)
        for (auto& c : all->Carts)
            if (GameObject* cart = c.get())
                if (auto* rb = cart->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
}

// The names are compared exactly and the first match wins; a volume with an unknown name does
// nothing. Renaming a volume in a level therefore disables its effect. The game manager may be
// null, so each use of it is guarded.
void CartTriggerCheck::HandleTrigger(GameObject& volume) {
    const std::string& name = volume.name;
    GameManager* gm = GameManager::_instance;

    if (name == "Circle_start") {
        PresentationLinks::TiltSwitchCamera(3);
    } else if (name == "Circle_end") {
        PresentationLinks::TiltSwitchCamera(0);
    } else if (name == "Rollup_start") {
        // Drawn once, outside the loop over the riders, so they all play the same animation.
        const char* trigger = Run::RangeInclusive(RandomPurpose::Riders, 0, 1) == 0 ? "excited1" : "excited2";
        ForEachRider([&](Animator& a) { a.SetTrigger(trigger); });
        PresentationLinks::TiltRollupStart();
    } else if (name == "Rolldown_start") {
        PresentationLinks::TiltRolldownStart();
    } else if (name == "Roll_end") {
        ForEachRider([](Animator& a) {
            a.SetTrigger("idle2");
            a.SetBool("iswalk", false);
        });
        PresentationLinks::TiltSwitchCamera(0);
    } else if (name == "brakeTrigger") {
        // The slider is enabled before time stops, so the player has a control to answer the
        // lesson with.
        if (GameObject* s = GameObject::Find("Verticle Slider"))
            if (auto* slider = s->GetComponent<Slider>()) slider->SetEnabled(true);
        if (gm) {
            gm->firstBreakHelp = true;
            Show(gm->handStopAnimation, true);
        }
        Time::timeScale = 0.0f;
        BrakeLeadCartTrack();
    } else if (name == "parkTrigger") {
        if (gm) gm->CartParked();
        BrakeLeadCartTrack();
    } else if (name == "FinalLevel") {
        SceneManager::LoadScene(1);
    } else if (name == "TiltRight_hint") {
        if (gm && FirstLevelOfFirstTheme()) Show(gm->RightTilt_Help, true);
        PresentationLinks::SetTiltEnabled(true);
    } else if (name == "TiltLeft_hint") {
        if (gm && FirstLevelOfFirstTheme()) Show(gm->LeftTilt_Help, true);
        PresentationLinks::SetTiltEnabled(true);
    } else if (name == "TiltLeft") {
        // The two sides exclude each other: entering one tilt section ends the other. The flag
        // stays set after the cart leaves the volume, so the lean must be held until TiltCheck.
        _isRight = false;
        _isLeft = true;
    } else if (name == "TiltRight") {
        _isRight = true;
        _isLeft = false;
    } else if (name == "TiltCheck") {
        _isRight = _isLeft = false;
        PresentationLinks::SetTiltEnabled(false);
        // The section is over: a tilt prompt the player never answered does not stay up.
        if (gm) {
            Show(gm->ShowTiltpop, false);
            Show(gm->RightTilt_Help, false);
            Show(gm->LeftTilt_Help, false);
        }
        PresentationLinks::Praise();
    } else if (name == "GyroEnable") {
        PresentationLinks::SetTiltEnabled(true);
        if (gm) Show(gm->ShowTiltpop, true);
    } else if (name == "station1") {
        if (gm) gm->ReachedStation();
        BrakeLeadCartTrack();
        PresentationLinks::BoardStationCharacters(allStationCharacters);
    } else if (name == "breakTrigger") {
        GameManager::gameIsActive = false;
        if (gm) {
            // CanvasButtonEvents::tSwitch reads this flag: the next press of the switch button
            // restores the time scale, hides the hand, switches the track and clears the flag.
            gm->firstSwitchHelp = true;
            Show(gm->trackSwitchHandAnim, true);
        }
        Time::timeScale = 0.0f;
    } else if (name == "trackCrossedTrigger") {
        GameManager::NoteFailCause(FailCause::WrongTrack);
        if (gm) {
            gm->isLevelFailed = true;
            gm->ReachedStation();
        }
    } else if (name == "levelFailedTrigger") {
        GameManager::NoteFailCause(FailCause::FellOff);
        if (gm) gm->isLevelFailed = true;
        for (auto& ref : allCarts)
            if (TrackCart* c = ref.get()) CrashStaging::ThrowOffTrack(*c);
    } else if (name == "AiBrakeTrigger") {
        GameManager::gameIsActive = false;
        if (gm) {
            Show(gm->aiHelpPopUp, true);
            Show(gm->AiCart, true);
        }
        Time::timeScale = 0.0f;
    } else if (name == "AiBrakeTrigger1") {
        if (gm) Show(gm->AiCart, true);
    } else if (name == "canSwitch") {
        if (SpeedControl* sc = ControlOnScene()) sc->canSwitch = true;
    } else if (name == "cannotSwitch") {
        if (SpeedControl* sc = ControlOnScene()) sc->canSwitch = false;
    } else if (name == "speedCheck") {
        SpeedCheck();
    } else if (name == "Startsnoweffect") {
        if (gm) Show(gm->snowparticle, true);
    } else if (name == "Stopsnoweffect") {
        if (gm) Show(gm->snowparticle, false);
    } else if (name == "cartPhysicChanger") {
        if (auto* changer = volume.GetComponent<CartPhysicChanger>()) {
            float strength = static_cast<float>(changer->breakTorque);
            // The list dates from Start; couplings that have broken since resolve to null and are
            // skipped.
            for (auto& ref : allJoints)
                if (ConfigurableJoint* j = ref.get()) {
                    j->SetBreakForce(strength);
                    j->SetBreakTorque(strength);
                }
        }
    } else if (name == "exitedAnimOnUpwards") {
        PresentationLinks::PlaySound(0);
    } else if (name == "exitedAnimDownUpwards") {
        PresentationLinks::PlaySound(2);
    } else if (name == "idleNonLoopTrigger") {
        PresentationLinks::PlaySound(1);
    }
}

void CartTriggerCheck::SpeedCheck() {
    GameManager* gm = GameManager::_instance;
    // The static instance is preferred, with the lookup by name as a fallback.
    SpeedControl* sc = SpeedControl::_instance ? SpeedControl::_instance : ControlOnScene();
    if (!gm || !sc) return;
    // The check fails the player slightly below the cap. With a cap of 30 and a margin of 5, for
    // example, a speed of 25 fails and 24.9 passes.
    if (gm->cartMainSpeed < sc->cartMaxSpeed - speedCheckMargin) return;
    GameManager::NoteFailCause(FailCause::TooFast);
    gm->LevelFailed();
    PresentationLinks::ThrowOutPassengers(allCharacters);
    for (auto& ref : allCarts) {
        TrackCart* c = ref.get();
        if (!c) continue;
        CrashStaging::ThrowOffTrack(*c, false);
        PresentationLinks::CrashCam();
    }
}

void CartTriggerCheck::LateUpdate() {
    // A missing right lean crashes the train at any speed. The right side is tested first, and the
    // return keeps the left test from running in the same frame.
    if (_isRight && !PresentationLinks::RightTilt()) {
        TiltCrash();
        return;
    }
    if (_isLeft && !PresentationLinks::LeftTilt()) {
        TrackCart* lead = LeadCart();
        Track* t = lead ? lead->CurrentTrack() : nullptr;
        // A missing left lean is forgiven while the target speed is below leftTiltSpeed. It is the
        // track's target that counts, not the cart's measured speed, and without a track there is
        // no crash.
        if (t && t->brakes->targetSpeed >= leftTiltSpeed) TiltCrash();
    }
}

void CartTriggerCheck::TiltCrash() {
    // Cleared first, so that LateUpdate does not start the crash again on the next frame.
    _isRight = _isLeft = false;
    GameManager::NoteFailCause(FailCause::WrongLean);
    // SplitCarts only starts coroutines and returns. The call to LevelFailed comes from
    // FreezeAndModifyCarts about 0.71 seconds later, while isLevelFailed is set below in this same
    // call.
    if (AllCartController* all = AllCartController::instance) all->SplitCarts();
    for (auto& ref : allCarts) {
        TrackCart* c = ref.get();
        if (!c) continue;
        if (Rigidbody* rb = CrashStaging::ThrowOffTrack(*c))
            rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        if (auto* box = c->GetComponent<BoxCollider>()) {
            // In the cart's local space the box now spans 0.55 to 1.65 in height (1.1 plus or
            // minus 0.55) and -1.0 to 2.0 in length (0.5 plus or minus 1.5).
            box->SetCenter(Vector3(0.0f, 1.1f, 0.5f));
            box->SetSize(Vector3(1.0f, 1.1f, 3.0f));
        }
    }
    if (GameManager* gm = GameManager::_instance) gm->isLevelFailed = true;
    PresentationLinks::ReleaseTiltCamera();
}
