#pragma once
#include <vector>

#include "track/Vertex.h"

namespace TarWhistle::Track {

// One part of a split source mesh: its own vertices and triangles (three indices each).
struct MiniMesh {
    std::vector<Vertex> verts;
    std::vector<int> tris;
};

}  // namespace TarWhistle::Track
