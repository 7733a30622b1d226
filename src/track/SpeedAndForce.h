#pragma once
#include "track/ActDirection.h"

namespace TarWhistle::Track {

// A speed zone of a track piece (its acceleration or its brakes). Pieces hold these by shared pointer:
// a station hands its own record to a piece and keeps changing it.
struct SpeedAndForce {
    float targetSpeed = 0.0f;  // world units per second along the track
    float maxForce = 0.0f;     // largest force applied, N; 0 switches the zone off
    ActDirection direction = ActDirection::Both;

    SpeedAndForce() = default;
    SpeedAndForce(float targetSpeed_, float maxForce_, ActDirection direction_)
        : targetSpeed(targetSpeed_), maxForce(maxForce_), direction(direction_) {}

    // Sign of the push for a cart moving at forwardSpeed along the piece's forward direction (world units
    // per second, positive toward the end): 1 forward, -1 backward, 0 none. A cart at rest counts as
    // moving forward.
    [[nodiscard]] int IsActive(float forwardSpeed) const;
};

}  // namespace TarWhistle::Track
