/*
 * Counts back-key presses, at most one a frame, and takes no other action.
 */
#include "menus/NavigateBack.h"

#include "platform/input/Input.h"

NavigateBack::NavigateBack() {
    SetCallbacks(kUpdate);
}

void NavigateBack::Update() {
    if (Input::backKeyDown()) ++backPresses;
}
