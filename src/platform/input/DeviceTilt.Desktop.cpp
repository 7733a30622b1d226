#include "platform/input/DeviceTilt.h"

// On a desktop SDL's sensors and the keyboard are the only sources.
bool ReadDeviceTilt(Vector3&) { return false; }
int DeviceTiltButtons() { return 0; }
