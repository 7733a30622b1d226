/*
 * Scales the turn by the frame time, so the rate in degrees per second holds at any frame rate.
 */
#include "presentation/Rotate.h"

#include "platform/core/Core.h"

Rotate::Rotate() {
    SetCallbacks(kUpdate);
}

void Rotate::Update() {
    transform()->Rotate(Vector3(0, 0, degreesPerSecond * Time::deltaTime), Space::Self);
}
