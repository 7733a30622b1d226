/*
 * Picks the direction in which a speed zone pushes; the 0.001 margin lets a cart at rest be pushed
 * by Forward and Backward zones alike.
 */
#include "track/SpeedAndForce.h"

namespace TarWhistle::Track {

int SpeedAndForce::IsActive(float forwardSpeed) const {
    if (maxForce == 0.0f) return 0;
    switch (direction) {
        case ActDirection::Both:
            return forwardSpeed + 0.001f >= 0.0f ? 1 : -1;
        case ActDirection::Forward:
            return forwardSpeed + 0.001f >= 0.0f ? 1 : 0;
        case ActDirection::Backward:
            return forwardSpeed - 0.001f <= 0.0f ? -1 : 0;
    }
    return 0;
}

}  // namespace TarWhistle::Track
