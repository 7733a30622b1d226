/*
 * Passes a back-key press to the live GameManager, and drops it when there is none.
 */
#include "menus/PauseOnQuit.h"

#include "level/GameManager.h"
#include "platform/input/Input.h"

PauseOnQuit::PauseOnQuit() {
    SetCallbacks(kUpdate);
}

void PauseOnQuit::Update() {
    if (Input::backKeyDown())
        if (GameManager* gm = GameManager::_instance) gm->PauseOnQuit();
}
