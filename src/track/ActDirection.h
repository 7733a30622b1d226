#pragma once
#include <cstdint>

namespace TarWhistle::Track {

// Which way of travel a speed zone acts on, along the piece's forward direction.
enum class ActDirection : int32_t {
    Both = 0,
    Forward = 1,
    Backward = 2,
};

}  // namespace TarWhistle::Track
