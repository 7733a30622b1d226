/*
 * Rotates its object at a speed independent of the frame rate; the default rate makes a full turn
 * in 60 s.
 */
#include "menus/MenuTurntable.h"

#include "platform/core/Core.h"

MenuTurntable::MenuTurntable() {
    SetCallbacks(kUpdate);
}

void MenuTurntable::Update() {
    transform()->Rotate(Vector3::up, degreesPerSecond * Time::deltaTime, Space::World);
}
