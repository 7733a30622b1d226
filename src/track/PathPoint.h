#pragma once
#include "track/SimpleTransform.h"

namespace TarWhistle::Track {

// One row of a curve's arc-length table.
struct PathPoint {
    float fraction = 0.0f;  // curve parameter, 0..1
    float distance = 0.0f;  // summed chord length from the start, local units
    SimpleTransform pos;    // rail pose at this row, piece-local
};

}  // namespace TarWhistle::Track
