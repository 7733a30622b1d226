#pragma once
#include <cstdint>

namespace TarWhistle::Track {

// How a curve turns its rail. Any value other than HermiteV2 behaves as Hermite.
enum class CurveType : int32_t {
    // Heading from the curve, world up as reference, roll grown linearly to the end's roll. Undefined
    // where the rail runs vertically.
    Hermite = 2,
    // Heading from the curve, roll from the table frame carried row to row (safe through loops).
    HermiteV2 = 3,
};

}  // namespace TarWhistle::Track
