#pragma once
#include "platform/physics/Joint.h"

// Locks its body to connectedBody (or the world) in the rest pose, all six axes.
class FixedJoint : public Joint {};
