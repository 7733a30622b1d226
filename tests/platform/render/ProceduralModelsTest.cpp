// Procedural models (src/content/models): every prefab builds, is the right size and faces outwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/models/MeshBuilder.h"
#include "content/models/ProceduralModels.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace {

// Builds models and primitives in memory and measures the results: box size, winding, hierarchy,
// colours and sharing of meshes. The fixture registers the models after the engine is set up, so
// its tests can ask for them by name, while the terrain and primitive tests need no engine.
// Winding is judged the same way throughout: the cross product of two edges from a triangle's
// first corner is the front direction, which is then compared with normals, a centre or straight
// up. One test also adds a headless renderer, to count the draws that a crowd costs.
class ProceduralModelsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProceduralModels();
    }
};

// Box around every drawn mesh under an object, in its root's space (root at the origin).
Bounds WorldBounds(GameObject* root, int* renderers = nullptr) {
    // The first box replaces the default one instead of being merged with it. Otherwise the
    // default box's own position would stretch the result, and a model floating above the ground
    // could still seem to touch it.
    bool any = false;
    Bounds all;
    int count = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        MeshFilter* f = r->GetComponent<MeshFilter>();
        // Renderers with nothing to draw are left out of the count as well as the box, so a count
        // above zero means that real geometry was found.
        if (!f || !f->mesh || f->mesh->empty()) continue;
        ++count;
        // The result is an axis-aligned box around the turned local box, so a rotated part can
        // measure larger than its vertices reach. The size limits in the table are compared with
        // this looser box.
        Bounds b = TransformBounds(f->mesh->bounds(), r->transform()->localToWorldMatrix());
        if (!any) {
            all = b;
            any = true;
        } else {
            // Two opposite corners are enough because both boxes are aligned to the same axes.
            all.Encapsulate(b.min());
            all.Encapsulate(b.max());
        }
    }
    if (renderers) *renderers = count;
    return all;
}

// Triangles whose winding (clockwise from the front) disagrees with their vertex normals.
int InsideOutTriangles(const Mesh& m) {
    int bad = 0;
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.triangles();
    // Testing i + 2 keeps an incomplete last triple from being read past the end of the index
    // array.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The three normals are summed but not averaged, as only the sign matters. A triangle with
        // no area gives zero and is not counted as bad.
        if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0) ++bad;
    }
    return bad;
}

struct SizeCase {
    const char* prefab;
    float minHeight, maxHeight;  // metres
    // One limit serves both ground axes, so a long model such as the Train passes whichever way it
    // lies.
    float maxWidth;              // largest of the X and Z sizes
};

class PrefabSizeTest : public ProceduralModelsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PrefabSizeTest, BuildsWithMeshesOfASaneSizeStandingOnTheGround) {
    const auto& c = GetParam();
    GameObject* go = Resources::Instantiate(c.prefab);
    // A fatal check, because the code after it dereferences the object.
    ASSERT_TRUE(go);
    int renderers = 0;
    Bounds b = WorldBounds(go, &renderers);
    EXPECT_GT(renderers, 0);
    EXPECT_GE(b.size().y, c.minHeight);
    EXPECT_LE(b.size().y, c.maxHeight);
    EXPECT_LE(std::max(b.size().x, b.size().z), c.maxWidth);
    // The lowest point may lie between -0.6 and 0.6, which leaves room for bases sunk a little
    // into the ground or raised above it.
    EXPECT_NEAR(b.min().y, 0.0f, 0.6f) << "stands on y = 0";
    // Goes through the filters rather than the renderers, so a filter without a mesh fails here
    // although WorldBounds would just skip it.
    for (MeshFilter* f : go->GetComponentsInChildren<MeshFilter>()) {
        ASSERT_TRUE(f->mesh);
        EXPECT_FALSE(f->mesh->empty()) << f->gameObject()->name;
        EXPECT_EQ(f->mesh->normals().size(), f->mesh->vertices().size());
        EXPECT_EQ(InsideOutTriangles(*f->mesh), 0) << f->mesh->name;
    }
}

// The rows are kept apart from ProceduralPrefabNames, so a new prefab is measured only once it has
// a row here. The last argument names each test after its prefab, so a prefab can have just one
// row.
INSTANTIATE_TEST_SUITE_P(Prefabs, PrefabSizeTest,
                         ::testing::Values(
                             //       prefab         min h  max h  max w
                             SizeCase{"Coaster1", 0.9f, 2.0f, 3.5f}, SizeCase{"Coaster2", 0.9f, 2.0f, 4.0f},
                             SizeCase{"Coaster3", 0.9f, 2.0f, 3.5f}, SizeCase{"Coaster4", 0.9f, 2.0f, 3.5f},
                             SizeCase{"Coaster5", 0.9f, 2.0f, 3.5f}, SizeCase{"Person", 1.5f, 2.0f, 0.8f},
                             SizeCase{"Station", 3.5f, 7.0f, 16.0f}, SizeCase{"TreePine", 4.0f, 7.0f, 4.5f},
                             SizeCase{"TreeRound", 3.5f, 7.0f, 5.0f}, SizeCase{"Rock", 0.5f, 2.5f, 3.0f},
                             SizeCase{"Jintwheel", 25.0f, 35.0f, 35.0f}, SizeCase{"Ferriswheel", 12.0f, 18.0f, 16.0f},
                             SizeCase{"Train", 1.5f, 4.0f, 16.0f}, SizeCase{"Roll", 6.0f, 16.0f, 20.0f},
                             SizeCase{"RolateSwing", 6.0f, 12.0f, 18.0f}, SizeCase{"PetsRing", 5.0f, 9.0f, 15.0f},
                             SizeCase{"Foun", 3.5f, 6.0f, 11.0f}, SizeCase{"WaterHouse", 7.0f, 10.0f, 12.0f},
                             SizeCase{"Cabin", 5.5f, 7.5f, 7.0f}, SizeCase{"SkiLift", 8.5f, 10.5f, 78.0f},
                             SizeCase{"FrozenLake", 0.6f, 2.0f, 34.0f}),
                         [](const auto& info) { return std::string(info.param.prefab); });

TEST_F(ProceduralModelsTest, EveryListedPrefabIsRegistered) {
    for (const auto& name : ProceduralPrefabNames()) EXPECT_TRUE(Resources::HasPrefab(name)) << name;
    // The fixed count catches a prefab that vanished from the list, which the loop above could not
    // notice: with an empty list it would pass. Adding or removing a prefab means changing this
    // number.
    EXPECT_EQ(ProceduralPrefabNames().size(), 29u);
}

TEST_F(ProceduralModelsTest, AttractionsHaveASpinningRotorWithSomethingToSee) {
    for (const char* name : {"Jintwheel", "Ferriswheel", "Train", "Roll", "RolateSwing", "PetsRing", "Foun", "WaterHouse"}) {
        GameObject* go = Resources::Instantiate(name);
        ASSERT_TRUE(go) << name;
        EXPECT_EQ(go->name, name);
        // The spinning part is found by this exact name, so renaming it in a model breaks the
        // lookup. The renderer check below accepts one anywhere in the rotor's subtree.
        Transform* rotor = go->transform()->Find("Rotor");
        ASSERT_TRUE(rotor) << name;
        EXPECT_TRUE(rotor->gameObject()->GetComponentInChildren<MeshRenderer>()) << name;
    }
}

TEST_F(ProceduralModelsTest, PersonHasSixPosableParts) {
    GameObject* p = Resources::Instantiate("Person");
    ASSERT_TRUE(p);
    for (const char* part : {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"}) {
        GameObject* found = nullptr;
        // A part may hang off the root or off the body, and both places are tried. If both had
        // one, the one under Body would be used, as it comes last.
        for (Transform* t : {p->transform()->Find(part), p->transform()->Find(std::string("Body/") + part)})
            if (t) found = t->gameObject();
        ASSERT_TRUE(found) << part;
        EXPECT_TRUE(found->GetComponent<MeshRenderer>()) << part;
    }
    // Turning a leg about its hip moves the foot, not the hip.
    Transform* leg = p->transform()->Find("LegL");
    // The hip is the leg's own pivot. It is read before the turn, so the comparison shows that a
    // new local rotation leaves the pivot where it was.
    Vector3 hip = leg->position();
    leg->localRotation = Quaternion::Euler(40, 0, 0);
    EXPECT_EQ(leg->position(), hip);
}

// The colours a limb shows: each vertex colour of the meshes under it times its renderer's drawn colour.
std::set<uint32_t> ShownColours(Transform* limb) {
    auto hex = [](const Color& c) {
        // Rounding absorbs the float error of the multiplication by the tint: a channel of 0.149
        // gives 37.995, which becomes 38 (0x26), where cutting off the fraction would give 37.
        auto byte = [](float v) {
            return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    };
    std::set<uint32_t> shown;
    for (MeshRenderer* r : limb->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
        const Mesh& mesh = *r->GetComponent<MeshFilter>()->mesh;
        const Color tint = r->DrawColor();
        for (const Color& c : mesh.colors())
            shown.insert(hex(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, 1)));
        // A mesh without vertex colours shows the renderer's colour alone. Without this line it
        // would add nothing to the set.
        if (mesh.colors().empty()) shown.insert(hex(tint));
    }
    return shown;
}

TEST_F(ProceduralModelsTest, EachRiderShowsItsOwnClothesAndSkinOnEveryLimb) {
    // Riders sharing a shirt but not their skin or trousers: each hand matches its own face, each pair of
    // hips its own legs.
    constexpr uint32_t shirt = 0xE63946, hair = 0x3B2A1E, eyes = 0x1A1A1A, shoe = 0x2A2A2A;
    struct Rider {
        uint32_t trousers, skin;
    };
    for (const Rider& rider : {Rider{0x264653, 0xF1C27D}, Rider{0x6C584C, 0x8D5524}}) {
        // The trace prints the skin as a decimal number: 0xF1C27D appears as 15843965.
        SCOPED_TRACE(rider.skin);
        GameObject* p =
            BuildPerson(Color::FromHex(shirt), Color::FromHex(rider.trousers), Color::FromHex(rider.skin));
        Transform* root = p->transform();
        // An arm is sleeve and hand, a leg is trousers and shoe, and a head is face, hair and
        // eyes. A trouser colour on an arm would therefore fail, even though it belongs to the
        // same rider.
        const std::set<uint32_t> arm{shirt, rider.skin}, leg{rider.trousers, shoe},
            head{rider.skin, hair, eyes}, everything{shirt, rider.trousers, rider.skin, hair, eyes, shoe};
        EXPECT_EQ(ShownColours(root->Find("Body/ArmL")), arm);
        EXPECT_EQ(ShownColours(root->Find("Body/ArmR")), arm);
        EXPECT_EQ(ShownColours(root->Find("LegL")), leg);
        EXPECT_EQ(ShownColours(root->Find("LegR")), leg);
        EXPECT_EQ(ShownColours(root->Find("Body/Head")), head);
        // The whole figure may show these six colours and no others. The second rider is built
        // while the first still exists, so a colour carried over from the first would turn up
        // here.
        EXPECT_EQ(ShownColours(root), everything);
    }
}

TEST_F(ProceduralModelsTest, RidersInAnyClothesCostTheDrawsOfOne) {
    Screen::width = 1280;
    Screen::height = 720;
    Renderer* renderer = engine->AddModule(Renderer::Create(true));
    GameObject* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(0, 1, -6));
    // Runs one frame before reading, because the statistics describe the last frame drawn.
    auto draws = [&] {
        Frames(1);
        return renderer->stats().mainPass.draws;
    };
    Resources::Instantiate("Person");
    const int one = draws();
    EXPECT_GT(one, 0);
    // Starts at 1 because one person already stands at the origin, which makes twelve. Their x
    // runs from -1.7 to 1.3, close together before the camera, so that the equal count comes from
    // shared draws and not from people out of view.
    for (int i = 1; i < 12; ++i)
        Resources::Instantiate("Person")->transform()->SetPosition(Vector3(i * 0.3f - 2, 0, 0));
    EXPECT_EQ(draws(), one);
}

TEST_F(ProceduralModelsTest, TheFiveCoasterDesignsDiffer) {
    std::set<int> vertexCounts;
    // Vertex counts stand in for the shapes, so the five designs must keep different counts: two
    // that happened to match would fail here.
    for (int i = 1; i <= 5; ++i) vertexCounts.insert(Resources::Load<Mesh>("Coaster" + std::to_string(i))->vertexCount());
    EXPECT_EQ(vertexCounts.size(), 5u);
}

TEST_F(ProceduralModelsTest, MeshesAreSharedBetweenInstances) {
    GameObject* a = Resources::Instantiate("TreePine");
    GameObject* b = Resources::Instantiate("TreePine");
    // Compares the pointers, not the contents: an equal copy per tree would fail. It also relies
    // on the tree having a mesh on its root object.
    EXPECT_EQ(a->GetComponent<MeshFilter>()->mesh, b->GetComponent<MeshFilter>()->mesh);
}

TEST(TerrainPatchTest, FollowsTheHeightFunctionOnARegularGrid) {
    TerrainSettings s;
    s.size = 10;
    // Four cells a side need 5 x 5 = 25 vertices, and two triangles per cell give 4 x 4 x 6 = 96
    // indices.
    s.resolution = 4;
    s.height = [](float x, float z) { return x * 0.5f + z * 0.25f; };
    auto m = BuildTerrainPatch(s);
    ASSERT_EQ(m->vertexCount(), 25);
    EXPECT_EQ(m->triangles().size(), 4u * 4u * 6u);
    EXPECT_EQ(m->colors().size(), 25u);
    for (const auto& v : m->vertices()) EXPECT_NEAR(v.y, v.x * 0.5f + v.z * 0.25f, 1e-4f);
    EXPECT_EQ(InsideOutTriangles(*m), 0);
    // Seen from above every triangle faces up.
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        EXPECT_GT(Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0.0f);
}

TEST(TerrainPatchTest, SteepSlopesTurnToRock) {
    TerrainSettings s;
    s.size = 10;
    s.resolution = 2;
    s.height = [](float x, float) { return x * 3.0f; };
    auto m = BuildTerrainPatch(s);
    // Two cells a side make a 3 x 3 grid, so index 4 is the middle vertex whichever axis is stored
    // first. The height rises 3 per unit of x, a slope of about 72 degrees.
    EXPECT_EQ(m->colors()[4], s.rock);
}

struct PrimitiveCase {
    const char* name;
    void (*add)(MeshBuilder&);
    Vector3 centre;  // every closed primitive's faces must point away from it
};

class MeshBuilderWindingTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Works because these shapes are convex: seen from a point inside, the middle of a face lies on
// its outer side. The comparison is strict, so a triangle with no area fails too.
TEST_P(MeshBuilderWindingTest, FacesPointAwayFromTheCentre) {
    MeshBuilder b;
    GetParam().add(b);
    auto m = b.Build("Primitive");
    ASSERT_FALSE(m->empty());
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        EXPECT_GT(Vector3::Dot(face, mid - GetParam().centre), 0.0f) << "triangle " << i / 3;
    }
}

// A centre need not be exact, just inside the shape: the cone uses half of its radius-sized scale,
// y = 0.5, and the triangle its centroid, a third of the way up.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshBuilderWindingTest,
    ::testing::Values(
        PrimitiveCase{"Box", [](MeshBuilder& b) { b.AddBox(Vector3(1, 2, 3), Vector3(2, 1, 4)); }, Vector3(1, 2, 3)},
        PrimitiveCase{"TaperedBox", [](MeshBuilder& b) { b.AddTaperedBox(Vector3::zero, Vector3(2, 2, 2), 0.5f, 0.3f); },
                      Vector3::zero},
        PrimitiveCase{"Cylinder", [](MeshBuilder& b) { b.AddCylinder(Vector3(0, -1, 0), 1.0f, 2.0f, 12); }, Vector3::zero},
        PrimitiveCase{"Cone", [](MeshBuilder& b) { b.AddCone(Vector3::zero, 1.0f, 2.0f, 12); }, Vector3(0, 0.5f, 0)},
        PrimitiveCase{"Frustum", [](MeshBuilder& b) { b.AddCone(Vector3::zero, 1.0f, 1.0f, 12, 0.5f); }, Vector3(0, 0.5f, 0)},
        PrimitiveCase{"Sphere", [](MeshBuilder& b) { b.AddSphere(Vector3(3, 0, 0), 2.0f); }, Vector3(3, 0, 0)},
        PrimitiveCase{"Extrusion", [](MeshBuilder& b) { b.AddExtrusion({{-1, 0}, {1, 0}, {0, 1}}, 2.0f); }, Vector3(0, 0.33f, 0)},
        PrimitiveCase{"TurnedCylinder",
                      [](MeshBuilder& b) {
                          // The transform is set before the shape is added, so that it applies to
                          // it. The cylinder is centred on the local origin, so turning and
                          // stretching it leave its centre at (5, 0, 0).
                          b.SetTransform(Vector3(5, 0, 0), Quaternion::Euler(90, 30, 0), Vector3(1, 2, 1));
                          b.AddCylinder(Vector3(0, -1, 0), 1.0f, 2.0f, 12);
                      },
                      Vector3(5, 0, 0)},
        PrimitiveCase{"CylinderBetween",
                      [](MeshBuilder& b) { b.AddCylinderBetween(Vector3(-1, -1, -1), Vector3(1, 1, 1), 0.3f, 8); },
                      Vector3::zero}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilderTest, TorusFacesPointAwayFromItsTube) {
    MeshBuilder b;
    b.AddTorus(Vector3::zero, 3.0f, 0.5f, 16, 8);
    auto m = b.Build("Torus");
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        // A torus has its centre in the hole, so each face is compared with the nearest point of
        // the ring inside the tube. A face middle at (3.4, 0.2, 0) gives the ring point (3, 0, 0)
        // and the outward offset (0.4, 0.2, 0).
        Vector3 ring = Vector3(mid.x, 0, mid.z).normalized() * 3.0f;
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(Vector3::Dot(face, mid - ring), 0.0f);
    }
    // The outer reach is the ring radius plus the tube radius, 3 + 0.5, and the height comes from
    // the tube alone.
    EXPECT_NEAR(m->bounds().extents.x, 3.5f, 0.01f);
    EXPECT_NEAR(m->bounds().extents.y, 0.5f, 0.01f);
}

}  // namespace
