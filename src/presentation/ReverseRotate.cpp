/*
 * Spins its object backwards about its own z axis, scaled by frame time.
 */
#include "presentation/ReverseRotate.h"

#include "platform/core/Core.h"

ReverseRotate::ReverseRotate() {
    SetCallbacks(kUpdate);
}

void ReverseRotate::Update() {
    transform()->Rotate(Vector3(0, 0, -degreesPerSecond * Time::deltaTime), Space::Self);
}
