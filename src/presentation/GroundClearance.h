#pragma once
// Keeps a ride camera out of the ground: a camera that swings or lags below the surface under it is
// lifted to stand clear of it, so the picture never fills with the inside of a hill.
#include "platform/math/Math.h"

namespace GroundClearance {

constexpr float clearance = 0.6f;  // m kept between a camera and the ground straight below it
constexpr float probe = 80.0f;     // m above the camera the downward probe starts

// The position lifted clear of the ground named "Terrain" below or above it; unchanged where there is none.
Vector3 Clear(const Vector3& position);

}  // namespace GroundClearance
