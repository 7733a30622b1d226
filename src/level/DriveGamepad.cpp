/*
 * Polls the pad once a frame and turns it into throttle, brake, switch and pause calls. The
 * accelerator reports only its press and release, while its depth caps the course sliders on every
 * held frame. Start is read before the HUD test, so it also works with the HUD hidden.
 */
#include "level/DriveGamepad.h"

#include "level/CanvasButtonEvents.h"
#include "level/GameManager.h"
#include "level/SpeedControl.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Slider.h"

DriveGamepad::DriveGamepad() {
    SetCallbacks(kUpdate);
}

void DriveGamepad::Update() {
    if (Input::GetGamepadButtonDown(GamepadButton::Start))
        if (GameManager* gm = GameManager::_instance) gm->PauseOnQuit();

    SpeedControl* sc = speedControl.get();
    GameObject* h = hud.get();
    const bool hudShown = !h || h->activeInHierarchy();
    const float depth = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
    const bool accel = hudShown && depth > kTriggerPressed;
    if (sc) {
        // Only changes are sent, so an idle pad does not release a throttle held elsewhere. A
        // hidden HUD makes accel false, which releases a held trigger here.
        if (accel != holding_) {
            sc->istriggermove(accel);
            holding_ = accel;
        }
        // A half-pressed trigger holds the throttle at half: it rises as usual and stops there.
        if (holding_)
            for (SpeedControl::Course& c : sc->courses)
                if (Slider* s = c.speedSlider.get()) {
                    // On a slider from 0 to 80, depth 0.5 gives a cap of 40.
                    const float cap = s->minValue + (s->maxValue - s->minValue) * depth;
                    if (s->value() > cap) s->SetValue(cap);
                }
    }
    const bool brakeTrigger = Input::GetGamepadAxis(GamepadAxis::LeftTrigger) > kBrakeTrigger;
    const bool brake = (brakeTrigger && !brakeTrigger_) || Input::GetGamepadButtonDown(GamepadButton::B);
    // Stored before the HUD return, so a trigger held while the HUD was hidden does not brake when
    // it reappears.
    brakeTrigger_ = brakeTrigger;
    if (!hudShown) return;
    FocusNavigator::Suppress();  // the arrows and A drive while the HUD shows
    if (sc && brake) sc->Break();
    if (Input::GetGamepadButtonDown(GamepadButton::A))
        if (CanvasButtonEvents* sw = switchButton.get()) sw->tSwitch();
}
