#pragma once
#include <cstdint>

namespace TarWhistle::Track {

// What a cart does at an end of a piece with no neighbour.
enum class EndOfLineBehavior : int32_t {
    FallOffTrack = 0,      // leaves the track once clear of the end
    ContinueStraight = 1,  // slides on along the end's tangent line
    EndStop = 2,           // as ContinueStraight, and a buffer stops it near the end
};

}  // namespace TarWhistle::Track
