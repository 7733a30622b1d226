// The ground drawn as a tree of tiles: the finest tiles are exactly the grid, a coarser tile never claims
// less error than one under it, tiles at different levels leave no gap between them, and the renderer
// draws coarser ones far away only with its detail saving on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "content/GroundTiles.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kColumns = 61, kRows = 47, kLeaf = 8;

// Bumpy ground on a grid of fine lines (2 m) with coarse ones (10 m) past x = 80, like a level's bed and
// plain, split as the ground meshes split their cells.
std::shared_ptr<Mesh> Grid() {
    std::vector<float> xs, zs;
    for (int i = 0; i < kColumns; ++i) xs.push_back(i <= 40 ? 2.0f * i : 80.0f + 10.0f * (i - 40));
    for (int j = 0; j < kRows; ++j) zs.push_back(2.0f * j);
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const float x = xs[i], z = zs[j];
            v.emplace_back(
                x, 3.0f * std::sin(x * 0.07f) * std::cos(z * 0.09f) + 0.05f * std::sin(x * 1.3f + z), z);
            n.push_back(Vector3::up);
        }
    std::vector<uint32_t> t;
    for (int j = 0; j + 1 < kRows; ++j)
        for (int i = 0; i + 1 < kColumns; ++i) {
            const uint32_t a = j * kColumns + i, b = a + 1, c = a + kColumns, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    auto m = std::make_shared<Mesh>();
    m->name = "Ground";
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetTriangles(std::move(t));
    m->RecalculateBounds();
    return m;
}

using Corner = std::array<float, 3>;
using Triangle = std::array<Corner, 3>;

Triangle At(const Mesh& m, size_t k) {
    Triangle t;
    for (int c = 0; c < 3; ++c) {
        const Vector3& p = m.vertices()[m.triangles()[k + c]];
        t[c] = {p.x, p.y, p.z};
    }
    return t;
}

// The tile's own surface: its triangles lying on the grid, not hanging below an edge as skirts do.
int SurfaceTriangles(const GroundTile& t) {
    const int stride = 1 << t.level;
    auto kept = [&](int a, int b) { return (b - a + stride - 1) / stride; };
    return 2 * kept(t.cellX0, t.cellX1) * kept(t.cellZ0, t.cellZ1);
}

// Heights of a tile's top edge and its skirt's foot along a grid line, at the grid's vertices there.
struct Edge {
    std::map<float, float> top, foot;  // by position along the line
};
Edge EdgeOf(const GroundTile& t, bool alongX, float line) {
    Edge e;
    for (const Vector3& p : t.mesh->vertices()) {
        if (std::fabs((alongX ? p.z : p.x) - line) > 1e-3f) continue;
        const float s = alongX ? p.x : p.z;
        auto [it, fresh] = e.top.emplace(s, p.y);
        if (!fresh) it->second = std::max(it->second, p.y);
        auto [f, first] = e.foot.emplace(s, p.y);
        if (!first) f->second = std::min(f->second, p.y);
    }
    return e;
}
float Along(const std::map<float, float>& pts, float s) {
    auto hi = pts.lower_bound(s);
    if (hi == pts.end()) return std::prev(hi)->second;
    if (hi == pts.begin() || hi->first == s) return hi->second;
    auto lo = std::prev(hi);
    return lo->second + (hi->second - lo->second) * (s - lo->first) / (hi->first - lo->first);
}

TEST(GroundTilesTest, TheFinestTilesTogetherAreExactlyTheGrid) {
    const auto grid = Grid();
    const auto tiles = BuildGroundTiles(*grid, kColumns, kRows, kLeaf);
    std::multiset<Triangle> wanted, drawn;
    for (size_t k = 0; k < grid->triangles().size(); k += 3) wanted.insert(At(*grid, k));
    for (const GroundTile& t : tiles) {
        if (t.level != 0) continue;
        EXPECT_EQ(t.detailError, 0.0f);
        for (size_t k = 0; k < static_cast<size_t>(SurfaceTriangles(t)) * 3; k += 3)
            drawn.insert(At(*t.mesh, k));
    }
    EXPECT_EQ(drawn, wanted);
}

TEST(GroundTilesTest, EachTileStandsUnderOneCoarserTileThatClaimsNoLessError) {
    const auto grid = Grid();
    const auto tiles = BuildGroundTiles(*grid, kColumns, kRows, kLeaf);
    ASSERT_GT(tiles.size(), 4u);
    int coarse = 0;
    for (const GroundTile& t : tiles) {
        if (t.level > 0) {
            ++coarse;
            EXPECT_GT(t.detailError, 0.0f) << "a coarse tile of bumpy ground is off the grid somewhere";
        }
        if (t.coarser < 0) continue;
        const GroundTile& up = tiles[static_cast<size_t>(t.coarser)];
        EXPECT_EQ(up.level, t.level + 1);
        EXPECT_GE(up.detailError, t.detailError);
        EXPECT_LE(up.cellX0, t.cellX0);
        EXPECT_GE(up.cellX1, t.cellX1);
        EXPECT_LE(up.cellZ0, t.cellZ0);
        EXPECT_GE(up.cellZ1, t.cellZ1);
    }
    EXPECT_GT(coarse, 0);
}

// Wherever two tiles of any levels meet, the one whose edge is higher hangs its skirt below the other's
// edge, so no sky or background shows through between them.
TEST(GroundTilesTest, TilesOfDifferentLevelsMeetWithoutAGap) {
    const auto grid = Grid();
    const auto tiles = BuildGroundTiles(*grid, kColumns, kRows, kLeaf);
    auto xAt = [&](int i) { return grid->vertices()[i].x; };
    auto zAt = [&](int j) { return grid->vertices()[static_cast<size_t>(j) * kColumns].z; };
    int checked = 0;
    for (const GroundTile& a : tiles)
        for (const GroundTile& b : tiles) {
            if (a.level == b.level) continue;
            // b to the east of a, or b to the north of a, sharing some of the line between them.
            for (bool alongX : {false, true}) {
                const bool touch = alongX
                                       ? a.cellZ1 == b.cellZ0 && a.cellX0 < b.cellX1 && b.cellX0 < a.cellX1
                                       : a.cellX1 == b.cellX0 && a.cellZ0 < b.cellZ1 && b.cellZ0 < a.cellZ1;
                if (!touch) continue;
                const float line = alongX ? zAt(a.cellZ1) : xAt(a.cellX1);
                const Edge ea = EdgeOf(a, alongX, line), eb = EdgeOf(b, alongX, line);
                const int from = alongX ? std::max(a.cellX0, b.cellX0) : std::max(a.cellZ0, b.cellZ0);
                const int to = alongX ? std::min(a.cellX1, b.cellX1) : std::min(a.cellZ1, b.cellZ1);
                for (int k = from; k <= to; ++k) {
                    const float s = alongX ? xAt(k) : zAt(k);
                    const float ya = Along(ea.top, s), yb = Along(eb.top, s);
                    const Edge& high = ya >= yb ? ea : eb;
                    EXPECT_LE(Along(high.foot, s), std::min(ya, yb))
                        << "levels " << a.level << " and " << b.level << " at " << s << " on line " << line;
                    ++checked;
                }
            }
        }
    EXPECT_GT(checked, 0);
}

class GroundTileDrawTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        RenderSettings::fog = false;
        renderer = engine->AddModule(Renderer::Create(true));
        // Well off one side, looking across the whole ground.
        GameObject* cam = GameObject::Create("Cam");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition(Vector3(-400, 40, 46));
        cam->transform()->SetRotation(
            Quaternion::LookRotation(Vector3(1.0f, -0.1f, 0.0f).normalized(), Vector3::up));
        grid = Grid();
        GameObject* ground = GameObject::Create("Ground");
        ShowGroundTiles(ground->transform(), *grid, kColumns, kRows, std::make_shared<Material>(), kLeaf);
        for (Transform* t : ground->transform()->children()) tiles.push_back(t->GetComponent<MeshRenderer>());
    }
    void TearDown() override {
        RenderSettings::fog = true;
        EngineFixture::TearDown();
    }
    std::shared_ptr<Mesh> grid;
    Renderer* renderer = nullptr;
    std::vector<MeshRenderer*> tiles;
};

TEST_F(GroundTileDrawTest, FarGroundIsDrawnCoarserOnlyWithTheDetailSavingOn) {
    ASSERT_GT(tiles.size(), 4u);
    renderer->optimisations.detail = false;
    Frames(1);
    const int64_t finest = renderer->stats().mainPass.triangles;
    renderer->optimisations.detail = true;
    Frames(1);
    const int64_t detailed = renderer->stats().mainPass.triangles;
    EXPECT_LT(detailed, finest) << "the far side is drawn coarser";
    EXPECT_GT(detailed, 0);
}

}  // namespace
