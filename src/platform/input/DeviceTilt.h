#pragma once
// Tilt that reaches the game outside SDL's sensors: a phone browser's motion events and the page's own
// tilt buttons. A desktop has neither.
#include "platform/math/Vector3.h"

// The latest gravity reading in g, in the axes of the screen as it is shown (+x right, +y up, +z out of
// the screen; a phone lying face up reads (0, 0, -1)). False when the device gave none.
bool ReadDeviceTilt(Vector3& gravity);
// The page's tilt buttons held now: -1 left, +1 right, 0 none (or both).
int DeviceTiltButtons();

// A motion event's accelerationIncludingGravity (m/s², the device's portrait axes, +9.8 on z lying face
// up) and the screen's rotation from portrait (screen.orientation.angle, degrees) as gravity in g in the
// axes of the screen as shown.
Vector3 GravityFromDeviceMotion(float x, float y, float z, int screenAngleDegrees);
