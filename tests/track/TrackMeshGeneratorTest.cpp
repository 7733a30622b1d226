/*
 * Checks how a source rail profile and a tie mesh become the one mesh that a track piece draws.
 * The profile is split into sides, repeated for each segment along the curve, and end faces, kept
 * only at open or forced ends, while ties are placed at regular distances. The output holds rail
 * segments first, then kept end faces, then ties, and the tests use that order to find vertices by
 * index. Expected counts come from splitting the same source meshes, so they follow a change of
 * profile. A short last test covers the list helper that reserves room.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Mesh.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"
#include "track/ListExtensions.h"
#include "track/Track.h"
#include "track/TrackMeshGenerator.h"
#include "track/TrackSourceMeshes.h"

using namespace TarWhistle::Track;

namespace {

// Counts of the procedural source meshes, split at z = 0.
struct ProfileCounts {
    // The rail counts are for one segment and tieVerts for one tie, but capTris covers both ends
    // together.
    int railVerts, railTris, capTris, tieVerts;
};

ProfileCounts CountsOf(const std::shared_ptr<Mesh>& rail, const std::shared_ptr<Mesh>& tie) {
    TrackMeshGenerator g;
    // The tris lists hold three indices per triangle, hence the divisions by 3.
    g.SetMeshes(rail, tie);
    return {static_cast<int>(g.railMesh()->verts.size()), static_cast<int>(g.railMesh()->tris.size() / 3),
            static_cast<int>(g.capMesh()->tris.size() / 3), tie->vertexCount()};
}

class MeshGen : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        rail = TrackSourceMeshes::MakeRailProfile();
        tie = TrackSourceMeshes::MakeTie();
        counts = CountsOf(rail, tie);
    }

    // The piece is returned unbuilt, so a test can still change its resolution, ties or links
    // before calling Build.
    Track* Straight(const std::string& name, float length, const Vector3& at = Vector3::zero) {
        auto* go = GameObject::Create(name);
        go->transform()->localPosition = at;
        Track* t = go->AddComponent<Track>();
        t->SetTrackEnd(SimpleTransform(Vector3(0, 0, length)));
        t->railMesh = rail;
        t->tieMesh = tie;
        return t;
    }
    // Builds at once without running a frame. The result refers to the piece's own generated mesh
    // and is not a copy.
    const Mesh& Build(Track* t) {
        t->UpdatePath();
        return *t->generatedMesh;
    }

    std::shared_ptr<Mesh> rail, tie;
    ProfileCounts counts{};
};

// Centres of the ties: the mean of each run of tie vertices after the rail and cap vertices.
std::vector<Vector3> TieCentres(const Mesh& m, int firstTieVertex, int tieVerts) {
    std::vector<Vector3> out;
    // Only whole ties are taken; leftover vertices too few for one more tie are passed over.
    for (int v = firstTieVertex; v + tieVerts <= m.vertexCount(); v += tieVerts) {
        Vector3 sum;
        for (int k = 0; k < tieVerts; ++k) sum += m.vertices()[v + k];
        out.push_back(sum / static_cast<float>(tieVerts));
    }
    return out;
}

}  // namespace

TEST(TrackSourceMeshesTest, ProfileSplitsIntoStretchedSidesAndEndFaces) {
    auto rail = TrackSourceMeshes::MakeRailProfile();
    TrackMeshGenerator g;
    g.SetMeshes(rail, nullptr);
    ASSERT_TRUE(g.railMesh());
    ASSERT_TRUE(g.capMesh());
    // Each of the n sides of a rail is a quad of two triangles, and a face with n corners takes n
    // - 2 triangles, so both counts follow from the number of sides.
    const int n = TrackSourceMeshes::railSides;
    EXPECT_EQ(g.railMesh()->tris.size() / 3, static_cast<size_t>(2 * 2 * n));       // two rails
    EXPECT_EQ(g.capMesh()->tris.size() / 3, static_cast<size_t>(2 * 2 * (n - 2)));  // two ends each
    // Side vertices sit at either end of a unit-long profile, so the sign of z tells which end of
    // a segment they belong to.
    for (const Vertex& v : g.railMesh()->verts) EXPECT_EQ(std::fabs(v.pos.z), 0.5f);
    // Every face winds with its normal (front faces: Cross(b - a, c - a) points out).
    for (const auto& mesh : {rail, TrackSourceMeshes::MakeTie()}) {
        const auto& p = mesh->vertices();
        const auto& nrm = mesh->normals();
        const auto& t = mesh->triangles();
        ASSERT_EQ(nrm.size(), p.size());
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 f = Vector3::Cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
            // A positive dot product means the winding and the stored normal agree; a reversed
            // triangle would give a negative one.
            EXPECT_GT(Vector3::Dot(f, nrm[t[i]]), 0.0f) << mesh->name << " triangle " << i / 3;
        }
    }
}

TEST(TrackSourceMeshesTest, RegisteredUnderTheirNames) {
    // The registry is shared, so it is emptied before the test and again afterwards to keep these
    // entries from reaching other tests.
    Resources::Clear();
    RegisterTrackMeshes();
    auto rail = Resources::Load<Mesh>("TrackRailProfile");
    auto tie = Resources::Load<Mesh>("TrackTie");
    ASSERT_TRUE(rail);
    ASSERT_TRUE(tie);
    EXPECT_EQ(Resources::Load<Mesh>("TrackRailProfile"), rail);  // made once, shared
    // 36 indices are 12 triangles, two for each of the six faces of a box.
    EXPECT_EQ(tie->triangles().size(), 36u);
    Resources::Clear();
}

struct StepCase {
    float length, resolution;
    int segments;
};

class SampleSteps : public MeshGen, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SampleSteps, SegmentCountRoundsHalvesToEvenWithinLimits) {
    Track* t = Straight("A", GetParam().length);
    // A length slightly off would move a product such as 2.5 away from the half, and the case
    // would no longer test how halves are rounded.
    ASSERT_EQ(t->Length(), GetParam().length) << "the case needs an exactly representable length";
    t->resolution = GetParam().resolution;
    std::vector<float> steps = TrackMeshGenerator::GetSteps(*t);
    const int n = GetParam().segments;
    ASSERT_EQ(steps.size(), static_cast<size_t>(n + 1));
    // The steps are even fractions from 0 to 1 with both ends included, which is why there is one
    // more step than segments.
    for (int i = 0; i <= n; ++i) EXPECT_FLOAT_EQ(steps[i], static_cast<float>(i) / n);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SampleSteps,
                         ::testing::Values(
                             //       length resolution segments
                             StepCase{10.0f, 1.0f, 10},
                             StepCase{10.0f, 100.0f, 300},
                             StepCase{0.25f, 1.0f, 1},
                             StepCase{10.0f, 0.25f, 2},   // 2.5 -> 2
                             StepCase{10.0f, 0.35f, 4},   // 3.5 -> 4
                             StepCase{4.0f, 0.625f, 2},   // 2.5 -> 2
                             StepCase{4.0f, 0.875f, 4},   // 3.5 -> 4
                             StepCase{4.0f, 0.0f, 1}));
// clang-format on

struct CapCase {
    bool prev, next, force;
    int startCaps, endCaps;  // 1 when that end's faces are drawn
};

class Caps : public MeshGen, public ::testing::WithParamInterface<CapCase> {};

TEST_P(Caps, DrawnWhereNoNeighbourOrWhenForced) {
    const CapCase& c = GetParam();
    // The piece spans z 10 to 20 in the world, so the neighbours at 0 and 20 meet it end to end.
    Track* t = Straight("T", 10.0f, Vector3(0, 0, 10));
    if (c.prev) Straight("P", 10.0f)->ConnectTo(t);
    if (c.next) t->ConnectTo(Straight("N", 10.0f, Vector3(0, 0, 20)));
    t->forceEndCaps = c.force;
    t->tieInterval = 2.0f;
    const Mesh& m = Build(t);

    // The two ends of the profile have equally many face triangles, so half of the total belongs
    // to each.
    const int capTrisPerEnd = counts.capTris / 2;
    const int keptCapTris = (c.startCaps + c.endCaps) * capTrisPerEnd;
    // The 10-unit length gives ten segments at the piece's default resolution, and a tie interval
    // of 2 gives five ties.
    const int segments = 10, ties = 5;
    // Each kept end-face triangle brings three vertices of its own, while segments and ties reuse
    // the vertex counts of their source.
    EXPECT_EQ(m.vertexCount(), segments * counts.railVerts + keptCapTris * 3 + ties * counts.tieVerts);
    EXPECT_EQ(m.triangles().size() / 3, static_cast<size_t>(segments * counts.railTris + keptCapTris +
                                                            ties * tie->triangles().size() / 3));

    // Cap vertices sit flat at the end they close (piece-local z of 0 or 10).
    const int capBegin = segments * counts.railVerts, capEnd = capBegin + keptCapTris * 3;
    int atStart = 0, atEnd = 0;
    // A vertex near neither end is counted nowhere, so a misplaced end face makes the sums below
    // fall short.
    for (int v = capBegin; v < capEnd; ++v) {
        float z = m.vertices()[v].z;
        if (std::fabs(z) < 1e-4f)
            ++atStart;
        else if (std::fabs(z - 10.0f) < 1e-3f)
            ++atEnd;
    }
    EXPECT_EQ(atStart, c.startCaps * capTrisPerEnd * 3);
    EXPECT_EQ(atEnd, c.endCaps * capTrisPerEnd * 3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Neighbours, Caps,
                         ::testing::Values(
                             //      prev   next   force  start end
                             CapCase{false, false, false, 1, 1},
                             CapCase{true, false, false, 0, 1},
                             CapCase{false, true, false, 1, 0},
                             CapCase{true, true, false, 0, 0},
                             CapCase{true, true, true, 1, 1},
                             CapCase{true, false, true, 1, 1}));
// clang-format on

struct TieCase {
    float interval;
    std::vector<float> at;  // expected distances of the tie centres; empty: only the count is checked
    int count;
};

class Ties : public MeshGen, public ::testing::WithParamInterface<TieCase> {};

// The count is length divided by interval, rounded down and limited to 800; the ties are then
// spread evenly, starting half a spacing in. An interval of 3 gives 3 ties spaced 3.3333, so the
// first is at 1.6667. An interval of 11 gives none, and neither does zero or a negative one.
TEST_P(Ties, CountAndPlacement) {
    Track* t = Straight("T", 10.0f);
    t->railMesh = nullptr;  // ties only
    t->tieInterval = GetParam().interval;
    const Mesh& m = Build(t);
    // Stops the test on a wrong count, as the loop below indexes the centres by the expected list.
    ASSERT_EQ(m.vertexCount(), GetParam().count * counts.tieVerts);
    std::vector<Vector3> centres = TieCentres(m, 0, counts.tieVerts);
    for (size_t i = 0; i < GetParam().at.size(); ++i)
        EXPECT_NEAR(centres[i].z, GetParam().at[i], 0.1f) << "tie " << i;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Ties,
                         ::testing::Values(
                             //      interval  tie distances               count
                             TieCase{2.0f, {1, 3, 5, 7, 9}, 5},
                             TieCase{3.0f, {1.6667f, 5, 8.3333f}, 3},
                             TieCase{11.0f, {}, 0},
                             TieCase{0.001f, {}, 800},
                             TieCase{0.0f, {}, 0},
                             TieCase{-2.0f, {}, 0}));
// clang-format on

TEST_F(MeshGen, SegmentLimitOf300) {
    Track* t = Straight("T", 10.0f);
    t->resolution = 100.0f;
    t->tieMesh = nullptr;
    const Mesh& m = Build(t);
    // 1000 segments are wanted and 300 kept. With no neighbours, the faces of both ends are drawn
    // too.
    EXPECT_EQ(m.vertexCount(), 300 * counts.railVerts + counts.capTris * 3);
}

TEST_F(MeshGen, TooManyTiesOnATinyPieceWarnAndAreDropped) {
    Track* t = Straight("Tiny", 0.5f);
    t->railMesh = nullptr;
    t->tieInterval = 0.0001f;  // 5000 wanted, 800 allowed, spaced 0.000625: too close to sample
    LogCapture log;
    const Mesh& m = Build(t);
    // The spacing of 0.000625 is under the 0.001 that the distance walk accepts, so it yields
    // nothing and warns. Finding no poses where 800 ties were planned then causes the second
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unreasonable distanceInterval"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Tie count didn't match up"), 1);
    EXPECT_EQ(m.vertexCount(), 0);
    // The warning must carry the piece's name, so that the piece at fault can be found in a large
    // ride.
    bool hasContext = false;
    for (const auto& l : log.lines())
        if (l.message == "Tie count didn't match up") hasContext = l.context == "Tiny";
    EXPECT_TRUE(hasContext);
}

TEST_F(MeshGen, SegmentsShareTheirSeams) {
    auto* go = GameObject::Create("Bend");
    Track* t = go->AddComponent<Track>();
    t->SetTrackEnd(SimpleTransform(Vector3(6, 2, 8), Quaternion::Euler(-10, 70, 30)));
    t->railMesh = rail;
    const Mesh& m = Build(t);
    const int segments = static_cast<int>(TrackMeshGenerator::GetSteps(*t).size()) - 1;
    // Seams exist only between segments, so the bend must have several of them for the check to
    // mean anything.
    ASSERT_GT(segments, 3);
    TrackMeshGenerator g;
    g.SetMeshes(rail, nullptr);
    const auto& rv = g.railMesh()->verts;
    // A profile vertex at the front of segment s and its partner at the back of segment s + 1 (same x, y)
    // land on the very same point.
    int checked = 0;
    for (int s = 0; s + 1 < segments; ++s) {
        for (size_t i = 0; i < rv.size(); ++i) {
            // Only front vertices are taken here; the inner loop then looks for back vertices with
            // the same x and y.
            if (rv[i].pos.z <= 0.0f) continue;
            for (size_t j = 0; j < rv.size(); ++j) {
                if (rv[j].pos.z >= 0.0f || rv[j].pos.x != rv[i].pos.x || rv[j].pos.y != rv[i].pos.y) continue;
                // Exact equality is meant: both segments have to place their shared edge with the
                // very same pose, or small gaps could show between them.
                EXPECT_EQ(m.vertices()[s * rv.size() + i], m.vertices()[(s + 1) * rv.size() + j]);
                ++checked;
            }
        }
    }
    // Guards against a profile in which no front vertex has a partner, where the loops would pass
    // without comparing anything.
    EXPECT_GT(checked, 0);
    // The first segment starts on the curve's start and the last ends on its end (each aimed along the
    // curve's direction there, so the profile plane tilts very slightly on a bend).
    SimpleTransform end = t->Curve().GetPointAt(1.0f);
    for (size_t i = 0; i < rv.size(); ++i) {
        Vector3 expected = rv[i].pos.z < 0.0f ? Vector3(rv[i].pos.x, rv[i].pos.y, 0.0f)
                                              : end * Vector3(rv[i].pos.x, rv[i].pos.y, 0.0f);
        // Back vertices are looked up in the first segment and front ones in the last, since those
        // are the two outer ends of the piece.
        size_t index = rv[i].pos.z < 0.0f ? i : (segments - 1) * rv.size() + i;
        EXPECT_VEC3_NEAR(m.vertices()[index], expected, 1e-3f);
    }
}

TEST_F(MeshGen, NormalsTurnWithTheRail) {
    auto* go = GameObject::Create("Turn");
    Track* t = go->AddComponent<Track>();
    t->SetTrackEnd(SimpleTransform(Vector3(5, 0, 5), Quaternion::AngleAxis(90, Vector3::up)));
    t->tieMesh = tie;
    t->tieInterval = 100.0f;  // more than the length: no ties
    EXPECT_EQ(Build(t).vertexCount(), 0);
    // The length divided by this interval is just above 1, so exactly one tie is placed, at half
    // the length.
    t->tieInterval = t->Length() - 0.01f;  // one tie, at the middle of the bend
    const Mesh& m = Build(t);
    ASSERT_EQ(m.vertexCount(), counts.tieVerts);
    SimpleTransform mid = t->Curve().GetPointAt(0.5f);
    for (int v = 0; v < m.vertexCount(); ++v) {
        // The bend is symmetric, so half its length is also fraction 0.5, and the pose there gives
        // the turn that the tie's normals must have taken.
        const Vector3 expectedNormal = mid.rotation * tie->normals()[v];
        EXPECT_VEC3_NEAR(m.normals()[v], expectedNormal, 0.05f);
    }
}

TEST_F(MeshGen, NoSourceMeshesClearsTheOutput) {
    Track* t = Straight("T", 10.0f);
    // The first build must produce something, or the empty result after removing the source meshes
    // would prove nothing.
    EXPECT_FALSE(Build(t).empty());
    t->railMesh = nullptr;
    t->tieMesh = nullptr;
    EXPECT_EQ(Build(t).vertexCount(), 0);
    EXPECT_TRUE(t->generatedMesh->triangles().empty());
}

TEST_F(MeshGen, OneSidedProfileHasOnlyCaps) {
    // Two triangles, both wholly in front of z = 0.
    auto flat = std::make_shared<Mesh>();
    // All vertices share z 0.5, so no triangle crosses from back to front and there are no sides
    // to stretch.
    flat->SetVertices({{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}, {1, 1, 0.5f}});
    flat->SetTriangles({0, 1, 2, 1, 3, 2});
    TrackMeshGenerator g;
    g.SetMeshes(flat, nullptr);
    EXPECT_EQ(g.railMesh(), nullptr);
    ASSERT_NE(g.capMesh(), nullptr);
    EXPECT_EQ(g.capMesh()->verts.size(), 4u);  // shared within the part

    Track* t = Straight("T", 10.0f);
    t->railMesh = flat;
    t->tieMesh = nullptr;
    const Mesh& m = Build(t);
    // Two triangles with three vertices each make 6. The start is open too, but the profile has no
    // back faces to draw there, so every vertex lies at z 10.
    EXPECT_EQ(m.vertexCount(), 6);  // each kept cap triangle gets its own three vertices
    for (const Vector3& v : m.vertices()) EXPECT_NEAR(v.z, 10.0f, 1e-3f);
}

TEST_F(MeshGen, ProfileIsSplitOnceAndKeptWithoutANewOne) {
    TrackMeshGenerator g;
    g.SetMeshes(rail, tie);
    // Comparing this pointer later shows whether the split was done again, as a new split would
    // replace the parts.
    const MiniMesh* split = g.railMesh();
    g.SetMeshes(rail, nullptr);
    EXPECT_EQ(g.railMesh(), split);  // same rail mesh: not split again
    EXPECT_EQ(g.tieMesh(), nullptr);
    g.SetMeshes(nullptr, tie);
    EXPECT_EQ(g.railMesh(), split);  // none given: the old parts stay
    // The remembered source follows the last call even when it was null, although the parts split
    // earlier are kept.
    EXPECT_EQ(g.sourceRailMesh(), nullptr);
}

TEST_F(MeshGen, MeshIsLocalToThePiece) {
    Track* here = Straight("Here", 10.0f);
    Track* there = Straight("There", 10.0f, Vector3(50, 3, -7));
    there->transform()->localRotation = Quaternion::AngleAxis(33, Vector3::up);
    const std::vector<Vector3> a = Build(here).vertices();
    const std::vector<Vector3> b = Build(there).vertices();
    ASSERT_EQ(a.size(), b.size());
    // The second piece is moved and turned, yet its vertices must match, since the object's
    // transform is applied on top of the mesh when it is drawn.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_VEC3_NEAR(a[i], b[i], 1e-4f);
}

TEST_F(MeshGen, ScaledPieceDrawsTheRailItsCartsFollow) {
    Track* t = Straight("Scaled", 5.0f);
    t->transform()->localScale = Vector3(2, 2, 2);
    t->tieMesh = nullptr;
    const Mesh& m = Build(t);
    // The renderer scales the mesh by 2: the local far end must be 5 for the drawn end to meet the
    // world end 10 ahead.
    float maxZ = 0.0f;
    for (const Vector3& v : m.vertices()) maxZ = std::max(maxZ, v.z);
    EXPECT_NEAR(maxZ * 2.0f, t->TrackAbsoluteEnd().position.z, 1e-3f);
}

TEST(ListExtensionsTest, EnsureSpaceGrowsByTheNeededCountOnlyWhenShort) {
    std::vector<int> v;
    v.reserve(10);
    v.resize(4);
    ListExtensions::EnsureSpace(v, 6);
    EXPECT_EQ(v.capacity(), 10u);  // six free already
    ListExtensions::EnsureSpace(v, 7);
    // Four of ten places are used, so asking for seven is one short. The capacity then grows by
    // the full seven to 17, not just to the 11 that would be enough.
    EXPECT_EQ(v.capacity(), 17u);
}
