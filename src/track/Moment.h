#pragma once
#include "platform/math/Vector3.h"

namespace TarWhistle::Track {

// A point on a curve and the way the rail runs there.
struct Moment {
    Vector3 pos;        // piece-local
    Vector3 direction;  // piece-local direction of travel, not normalised
};

}  // namespace TarWhistle::Track
