#pragma once
// A ground grid drawn as square tiles that the view culls one by one, in a tree: each coarser tile stands
// in for the 2x2 finer ones under it, keeping every other grid line of theirs, up to one tile over the
// whole grid. The renderer draws, at each place, the coarsest tile whose coarseness is too small to see
// from the camera (see MeshRenderer::detailError). The full grid stays what collides and is measured.
#include <memory>
#include <vector>

#include "platform/math/Math.h"

struct Material;
class Mesh;
class Transform;

struct GroundTile {
    std::shared_ptr<Mesh> mesh;  // world space, as the grid; its surface, then skirts along inner edges
    int level = 0;               // 0: every grid line; each level up keeps every other one
    float detailError = 0.0f;    // world units: how far its surface (or a finer tile's) may be off the grid's
    int coarser = -1;            // the tile one level up covering this one; -1: the top
    int cellX0 = 0, cellX1 = 0, cellZ0 = 0, cellZ1 = 0;  // span in grid cells, [0, 1) ends
};

// `grid`: columns x rows vertices, row by row (z), each cell split from its first corner to its last, as
// the ground meshes lay them. Tiles of level 0 are `leafCells` cells a side (fewer at the far ends).
// Every tile hangs skirts from its edges inside the grid, deep enough to close the gap to any neighbour
// drawn at another level.
std::vector<GroundTile> BuildGroundTiles(const Mesh& grid, int columns, int rows, int leafCells = 32);

// Puts the tiles of `grid` under `parent` as static renderers of `material`, one child each named
// "GroundTile", in place of the tiles shown there before (whose material it keeps when `material` is
// null). Coarser tiles cast no shadow: the finest do.
void ShowGroundTiles(Transform* parent, const Mesh& grid, int columns, int rows,
                     const std::shared_ptr<Material>& material, int leafCells = 32);
