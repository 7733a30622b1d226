/*
 * Polls the keys each frame and forwards them to the throttle, brake and track switch. The
 * accelerator's press and release are sent once each, with holding_ remembering which came last.
 */
#include "level/DriveKeyboard.h"

#include "level/CanvasButtonEvents.h"
#include "level/SpeedControl.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"

void DriveKeyboard::Update() {
    SpeedControl* sc = speedControl.get();
    GameObject* h = hud.get();
    bool hudShown = !h || h->activeInHierarchy();
    bool accel = hudShown && (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W));
    if (sc) {
        if (accel && !holding_) {
            sc->istriggermove(true);
            holding_ = true;
        } else if (!accel && holding_) {
            // Also reached when the HUD hides with the key still down, so the throttle is let go
            // before the return below.
            sc->istriggermove(false);
            holding_ = false;
        }
    }
    if (!hudShown) return;
    FocusNavigator::Suppress();  // the arrows and A drive while the HUD shows
    if (sc && (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S))) sc->Break();
    if (Input::GetKeyDown(KeyCode::Space))
        if (CanvasButtonEvents* sw = switchButton.get()) sw->tSwitch();
}
