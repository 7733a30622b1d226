#include "content/GroundTiles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

// A coarse tile loses the grass's colour patches and small bumps the height error does not see; charging
// it this share of its line spacing keeps it off the near ground, where that would show.
constexpr float kSpacingError = 0.02f;
constexpr float kSkirtSlack = 0.5f;  // world units below the deepest possible gap

// Grid lines of a span [a, b] kept at `stride`: every stride-th from a, and b itself.
std::vector<int> Kept(int a, int b, int stride) {
    // Kept(0, 10, 4) gives 0, 4, 8, 10: the last step may be short, but the span's far edge is
    // never lost, so neighbouring tiles meet on the same line.
    std::vector<int> out;
    for (int i = a; i < b; i += stride) out.push_back(i);
    out.push_back(b);
    return out;
}

// Reads the vertices as rows of nx points along x, one row per z line. It only refers to the mesh,
// which must outlive it.
struct Grid {
    const Mesh& mesh;
    int nx, nz;
    const Vector3& P(int i, int j) const { return mesh.vertices()[static_cast<size_t>(j) * nx + i]; }
};

// Height of the surface over kept lines xs x zs at grid vertex (i, j), split as the grid splits.
float Interpolated(const Grid& g, const std::vector<int>& xs, const std::vector<int>& zs, int i, int j) {
    const size_t I =
        std::min<size_t>(std::upper_bound(xs.begin(), xs.end(), i) - xs.begin(), xs.size() - 1) - 1;
    const size_t J =
        std::min<size_t>(std::upper_bound(zs.begin(), zs.end(), j) - zs.begin(), zs.size() - 1) - 1;
    const Vector3 &a = g.P(xs[I], zs[J]), &b = g.P(xs[I + 1], zs[J]), &c = g.P(xs[I], zs[J + 1]),
                  &d = g.P(xs[I + 1], zs[J + 1]);
    const Vector3& p = g.P(i, j);
    const float u = std::clamp((p.x - a.x) / std::max(1e-6f, b.x - a.x), 0.0f, 1.0f);
    const float v = std::clamp((p.z - a.z) / std::max(1e-6f, c.z - a.z), 0.0f, 1.0f);
    // The diagonal runs from a to d, as in the triangles built below. On it, where u equals v,
    // both formulas give a.y + (d.y - a.y) * u, so the surface has no step there.
    return v >= u ? a.y + (d.y - c.y) * u + (c.y - a.y) * v : a.y + (b.y - a.y) * u + (d.y - b.y) * v;
}

}  // namespace

namespace {

// Cuts between runs of evenly spaced grid lines (a fine bed round the ride, coarse plain beyond), so a
// tile's lines are evenly spaced and its coarseness means the same everywhere in it.
std::vector<int> EvenRuns(const Grid& g, bool alongX) {
    // Widths are read along the first row or column alone, so the spacing must be the same across
    // the grid. Cell widths 1, 1, 1, 4, 4 give the cuts 0, 3, 5, while a change within 5 percent
    // stays in one run.
    const int cells = (alongX ? g.nx : g.nz) - 1;
    auto width = [&](int k) {
        return alongX ? g.P(k + 1, 0).x - g.P(k, 0).x : g.P(0, k + 1).z - g.P(0, k).z;
    };
    std::vector<int> cuts{0};
    for (int k = 1; k < cells; ++k)
        if (std::fabs(width(k) - width(k - 1)) > 0.05f * std::max(width(k), width(k - 1))) cuts.push_back(k);
    cuts.push_back(cells);
    return cuts;
}

// The tiles over cells [x0, x1) x [z0, z1), finest level first, each level's tiles row by row.
void BuildTree(const Grid& g, int x0, int x1, int z0, int z1, int leafCells, std::vector<GroundTile>& tiles) {
    const int cellsX = x1 - x0, cellsZ = z1 - z0;
    // Levels are added until one tile covers the longer side: 100 cells with leaves of 16 give
    // spans 16, 32, 64, 128, hence 4 levels with a single tile at the top.
    int levels = 1;
    while ((leafCells << (levels - 1)) < std::max(cellsX, cellsZ)) ++levels;
    std::vector<size_t> levelStart;
    for (int level = 0; level < levels; ++level) {
        levelStart.push_back(tiles.size());
        // Span and stride double together, so a tile has at most leafCells steps a side at any
        // level.
        const int span = leafCells << level, stride = 1 << level;
        // Rounded up: 100 cells at span 16 make 7 tiles, the last clipped to 4 cells by the min
        // below.
        const int tilesX = (cellsX + span - 1) / span, tilesZ = (cellsZ + span - 1) / span;
        for (int b = 0; b < tilesZ; ++b)
            for (int a = 0; a < tilesX; ++a) {
                GroundTile t;
                t.level = level;
                t.cellX0 = x0 + a * span, t.cellX1 = std::min(x1, x0 + (a + 1) * span);
                t.cellZ0 = z0 + b * span, t.cellZ1 = std::min(z1, z0 + (b + 1) * span);
                // Level 0 keeps every grid line, so it has no error to measure.
                if (level > 0) {
                    const auto xs = Kept(t.cellX0, t.cellX1, stride), zs = Kept(t.cellZ0, t.cellZ1, stride);
                    float error = 0.0f, spacing = 0.0f;
                    for (int j = t.cellZ0; j <= t.cellZ1; ++j)
                        for (int i = t.cellX0; i <= t.cellX1; ++i)
                            error = std::max(error, std::fabs(g.P(i, j).y - Interpolated(g, xs, zs, i, j)));
                    for (size_t k = 0; k + 1 < xs.size(); ++k)
                        spacing = std::max(spacing, g.P(xs[k + 1], 0).x - g.P(xs[k], 0).x);
                    for (size_t k = 0; k + 1 < zs.size(); ++k)
                        spacing = std::max(spacing, g.P(0, zs[k + 1]).z - g.P(0, zs[k]).z);
                    t.detailError = std::max(error, kSpacingError * spacing);
                }
                tiles.push_back(t);
            }
    }
    levelStart.push_back(tiles.size());
    for (int level = 0; level + 1 < levels; ++level) {
        const int span = leafCells << (level + 1);
        const int upX = (cellsX + span - 1) / span;
        for (size_t k = levelStart[level]; k < levelStart[level + 1]; ++k) {
            GroundTile& t = tiles[k];
            // Both levels start at x0, z0, so dividing the offset by the larger span finds the
            // tile above: offset 48, 16 with span 32 falls in column 1, row 0.
            t.coarser = static_cast<int>(levelStart[level + 1]) + ((t.cellZ0 - z0) / span) * upX +
                        (t.cellX0 - x0) / span;
            // A tile is never finer than one under it, so choosing by distance stays consistent.
            GroundTile& up = tiles[static_cast<size_t>(t.coarser)];
            // Levels are handled from the finest up, so an error raised here is passed on again in
            // the next round.
            up.detailError = std::max(up.detailError, t.detailError);
        }
    }
}

}  // namespace

std::vector<GroundTile> BuildGroundTiles(const Mesh& mesh, int columns, int rows, int leafCells) {
    std::vector<GroundTile> tiles;
    const int cellsX = columns - 1, cellsZ = rows - 1;
    // A vertex count that does not match the grid would make the row arithmetic read out of range,
    // so such input yields no tiles.
    if (cellsX < 1 || cellsZ < 1 || leafCells < 1 ||
        mesh.vertices().size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
        return tiles;
    const Grid g{mesh, columns, rows};
    const std::vector<int> runsX = EvenRuns(g, true), runsZ = EvenRuns(g, false);
    for (size_t b = 0; b + 1 < runsZ.size(); ++b)
        for (size_t a = 0; a + 1 < runsX.size(); ++a)
            BuildTree(g, runsX[a], runsX[a + 1], runsZ[b], runsZ[b + 1], leafCells, tiles);
    // Needed before any mesh is made: a tile may lie beside one of any level, so its skirt allows
    // for the worst error of all.
    float deepest = 0.0f;
    for (const GroundTile& t : tiles) deepest = std::max(deepest, t.detailError);

    for (GroundTile& t : tiles) {
        const int stride = 1 << t.level;
        const auto xs = Kept(t.cellX0, t.cellX1, stride), zs = Kept(t.cellZ0, t.cellZ1, stride);
        const size_t w = xs.size(), h = zs.size();
        std::vector<Vector3> pos, nrm;
        std::vector<Vector2> uv;
        std::vector<Color> col;
        std::vector<uint32_t> tris;
        // Upper bound for four skirted sides: 2 * (w + h) border points, each with a top and a
        // bottom vertex. Sides on the grid's rim use none of it.
        const size_t skirt = 2 * (w + h) * 2;
        pos.reserve(w * h + skirt), nrm.reserve(w * h + skirt), uv.reserve(w * h + skirt),
            col.reserve(w * h + skirt);
        tris.reserve((w - 1) * (h - 1) * 6 + skirt * 3);
        // Appends one grid vertex, lowered by drop. Normals, UVs and colours the source mesh lacks
        // get defaults, keeping all four arrays the same length.
        auto copy = [&](int i, int j, float drop) {
            const size_t src = static_cast<size_t>(j) * columns + i;
            pos.push_back(mesh.vertices()[src] - Vector3(0.0f, drop, 0.0f));
            nrm.push_back(src < mesh.normals().size() ? mesh.normals()[src] : Vector3::up);
            uv.push_back(src < mesh.uv().size() ? mesh.uv()[src] : Vector2(0, 0));
            col.push_back(src < mesh.colors().size() ? mesh.colors()[src] : Color::white);
        };
        for (int j : zs)
            for (int i : xs) copy(i, j, 0.0f);
        for (size_t j = 0; j + 1 < h; ++j)
            for (size_t i = 0; i + 1 < w; ++i) {
                const auto a = static_cast<uint32_t>(j * w + i), b = a + 1, c = a + static_cast<uint32_t>(w),
                           d = c + 1;
                tris.insert(tris.end(), {a, c, d, a, d, b});
            }
        // Skirts face away from the tile: a gap to a lower neighbour is seen from the neighbour's side.
        const float depth = t.detailError + deepest + kSkirtSlack;
        auto hang = [&](const std::vector<std::pair<int, int>>& edge, const Vector3& outward) {
            const auto base = static_cast<uint32_t>(pos.size());
            for (const auto& [i, j] : edge) {
                copy(i, j, 0.0f);
                copy(i, j, depth);
            }
            for (uint32_t k = 0; k + 1 < edge.size(); ++k) {
                // Each border point added a top and then a bottom vertex, so point k sits at base
                // + 2k and base + 2k + 1.
                const uint32_t t0 = base + 2 * k, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
                // Border points run in the same direction on opposite sides, so a fixed winding
                // would face inward on one of them; the cross product picks the order that faces
                // outward.
                if (Vector3::Dot(Vector3::Cross(pos[t1] - pos[t0], pos[b1] - pos[t0]), outward) >= 0.0f)
                    tris.insert(tris.end(), {t0, t1, b1, t0, b1, b0});
                else
                    tris.insert(tris.end(), {t0, b1, t1, t0, b0, b1});
            }
        };
        std::vector<std::pair<int, int>> edge;
        auto along = [&](bool alongX, int fixed, const Vector3& outward) {
            edge.clear();
            for (int k : alongX ? xs : zs) edge.emplace_back(alongX ? k : fixed, alongX ? fixed : k);
            hang(edge, outward);
        };
        // Compared with the whole grid's limits, not the run's: seams between runs get skirts, the
        // outer rim does not.
        if (t.cellZ0 > 0) along(true, t.cellZ0, -Vector3::forward);
        if (t.cellZ1 < cellsZ) along(true, t.cellZ1, Vector3::forward);
        if (t.cellX0 > 0) along(false, t.cellX0, -Vector3::right);
        if (t.cellX1 < cellsX) along(false, t.cellX1, Vector3::right);

        t.mesh = std::make_shared<Mesh>();
        t.mesh->name = mesh.name + "Tile";
        t.mesh->SetVertices(std::move(pos));
        t.mesh->SetNormals(std::move(nrm));
        t.mesh->SetUVs(std::move(uv));
        t.mesh->SetColors(std::move(col));
        t.mesh->SetTriangles(std::move(tris));
        t.mesh->RecalculateBounds();
    }
    return tiles;
}

void ShowGroundTiles(Transform* parent, const Mesh& grid, int columns, int rows,
                     const std::shared_ptr<Material>& material, int leafCells) {
    if (!parent) return;
    std::shared_ptr<Material> look = material;
    // Walks a copy of the child list, because destroying a child changes the original.
    for (Transform* child : std::vector<Transform*>(parent->children())) {
        if (child->gameObject()->name != "GroundTile") continue;
        // Without a material from the caller, the first old tile's is taken over before that tile
        // is destroyed.
        if (auto* old = child->GetComponent<MeshRenderer>(); old && !look) look = old->material;
        Object::DestroyImmediate(child->gameObject());
    }
    const std::vector<GroundTile> tiles = BuildGroundTiles(grid, columns, rows, leafCells);
    for (const GroundTile& t : tiles) {
        GameObject* go = GameObject::Create("GroundTile", parent);
        go->AddComponent<MeshFilter>()->mesh = t.mesh;
        auto* r = go->AddComponent<MeshRenderer>();
        if (look) r->material = look;
        r->isStatic = true;
        r->castShadows = t.level == 0;
        // Zero is kept for the finest tiles; coarser ones stay at least slightly above it.
        r->detailError = t.level == 0 ? 0.0f : std::max(t.detailError, 1e-4f);
        if (t.coarser >= 0) {
            // Uses the same floor as the coarser tile's own detailError, so both renderers hold
            // the same number for it.
            const GroundTile& up = tiles[static_cast<size_t>(t.coarser)];
            r->coarser = MeshRenderer::StandIn{std::max(up.detailError, 1e-4f), up.mesh->bounds()};
        }
    }
}
