// Static renderers merged into batches by the shared scene walk: what each draw holds, and what happens
// when a member moves, changes colour, fades or goes away.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/Texture.h"

namespace {

// A unit cube with its own normals, so it can be merged.
std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                    {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}});
    m->SetTriangles({0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    m->RecalculateNormals();
    return m;
}

// One camera-pass draw as the backend gets it.
struct Draw {
    std::string name;  // the renderer's object, or "batch"
    int triangles = 0;
    Color color;                  // the draw's colour uniform
    std::vector<Color> colours;   // a batch's baked vertex colours
    Bounds bounds;                // world space
    bool blended = false;
    std::vector<std::string> instances;  // an instanced draw's renderers, nearest first
    std::vector<Color> instanceColours;
};

class RecordingRenderer : public Renderer {
public:
    bool RequestScreenshot(const std::string&) override { return false; }
    bool headless() const override { return true; }
    std::vector<Draw> draws;
    int shadowDraws = 0;  // what the shadow pass would draw: batches and renderers outside them

    const Draw* Find(const std::string& name) const {
        auto it = std::find_if(draws.begin(), draws.end(), [&](const Draw& d) { return d.name == name; });
        return it == draws.end() ? nullptr : &*it;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(draws.begin(), draws.end(), [&](const Draw& d) { return d.name == name; }));
    }

protected:
    void DrawFrame(FrameData& f) override {
        draws.clear();
        shadowDraws = 0;
        for (const DrawKey& k : f.draws) {
            const DrawItem& item = f.items[k.item];
            Draw d;
            d.name = item.isBatch ? "batch" : item.renderer->gameObject()->name;
            d.triangles = static_cast<int>(item.mesh->triangles().size() / 3);
            d.color = item.color;
            if (item.isBatch) d.colours = item.mesh->colors();
            d.bounds = item.worldBounds;
            d.blended = k.blended();
            for (uint32_t i = 0; i < k.instances; ++i) {
                const DrawItem& inst = f.items[f.instanceItems[k.firstInstance + i]];
                d.instances.push_back(inst.renderer->gameObject()->name);
                d.instanceColours.push_back(inst.color);
            }
            draws.push_back(d);
        }
        for (const DrawItem& item : f.items)
            if (item.castShadows && !item.batched) ++shadowDraws;
    }
};

class StaticBatchesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        recorder = engine->AddModule(std::make_unique<RecordingRenderer>());
        GameObject* cam = GameObject::Create("Cam");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition(Vector3(kMid, 0, -10));  // looking down +Z at the middle of a cell
    }

    static constexpr float kMid = StaticBatches::kCellSize * 0.5f;  // props stand around x = kMid

    MeshRenderer* Prop(const std::string& name, const Vector3& pos, const Color& colour = Color::white,
                       std::shared_ptr<Material> material = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos + Vector3(kMid, 0, 0));
        go->AddComponent<MeshFilter>()->mesh = cube;
        auto* r = go->AddComponent<MeshRenderer>();
        r->material = material ? material : shared;
        r->tint = colour;
        r->isStatic = true;
        return r;
    }

    std::shared_ptr<Mesh> cube = Cube();
    std::shared_ptr<Material> shared = std::make_shared<Material>();
    RecordingRenderer* recorder = nullptr;
};

TEST_F(StaticBatchesTest, StaticPropsAlikeAreOneDrawCarryingEachOnesColour) {
    Prop("Red", Vector3(-2, 0, 0), Color(1, 0, 0, 1));
    Prop("Green", Vector3(0, 0, 0), Color(0, 1, 0, 1));
    Prop("Blue", Vector3(2, 0, 0), Color(0, 0, 1, 1));
    Frames(1);
    ASSERT_EQ(recorder->draws.size(), 1u);
    const Draw& b = recorder->draws[0];
    EXPECT_EQ(b.name, "batch");
    EXPECT_EQ(b.triangles, 36);
    EXPECT_EQ(b.color, Color::white) << "the colour is in the vertices, not the uniform";
    ASSERT_EQ(b.colours.size(), 24u);
    // Creation order: each prop's eight corners carry its own colour.
    EXPECT_EQ(b.colours[0], Color(1, 0, 0, 1));
    EXPECT_EQ(b.colours[8], Color(0, 1, 0, 1));
    EXPECT_EQ(b.colours[16], Color(0, 0, 1, 1));
    EXPECT_NEAR(b.bounds.min().x, kMid - 2.5f, 1e-4f);
    EXPECT_NEAR(b.bounds.max().x, kMid + 2.5f, 1e-4f);
    EXPECT_EQ(recorder->stats().batchedRenderers, 3);
    EXPECT_EQ(recorder->stats().staticBatches, 1);
    EXPECT_EQ(recorder->shadowDraws, 1) << "the batch casts for its members";
}

TEST_F(StaticBatchesTest, BatchingOffDrawsEachRendererAlone) {
    Prop("A", Vector3(-2, 0, 0));
    Prop("B", Vector3(2, 0, 0));
    recorder->optimisations.batching = false;
    Frames(1);
    EXPECT_EQ(recorder->draws.size(), 2u);
    EXPECT_TRUE(recorder->Find("A") && recorder->Find("B"));
    EXPECT_EQ(recorder->stats().staticBatches, 0);
}

// Each change takes the prop out of the batch, draws it alone as it now is, and leaves the other one
// merged: nothing is drawn twice, nothing stale is drawn.
struct ChangeCase {
    const char* what;
    void (*change)(MeshRenderer& r);
    bool drawnAlone;  // false: not drawn at all after the change
};

class StaticBatchChangeTest : public StaticBatchesTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StaticBatchChangeTest, TheChangedPropLeavesTheBatch) {
    MeshRenderer* changing = Prop("Changing", Vector3(-2, 0, 0), Color(1, 0, 0, 1));
    Prop("Steady", Vector3(2, 0, 0), Color(0, 1, 0, 1));
    Frames(2);
    ASSERT_EQ(recorder->draws.size(), 1u);
    GetParam().change(*changing);
    Frames(1);
    const Draw* batch = recorder->Find("batch");
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->triangles, 12) << "only the steady prop is left in the batch";
    EXPECT_EQ(batch->colours.front(), Color(0, 1, 0, 1));
    EXPECT_EQ(recorder->Count("Changing"), GetParam().drawnAlone ? 1 : 0);
    // It stays out: later frames do not merge it again.
    Frames(3);
    EXPECT_EQ(recorder->Count("Changing"), GetParam().drawnAlone ? 1 : 0);
    EXPECT_EQ(recorder->Find("batch")->triangles, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchChangeTest,
    ::testing::Values(
        //        what         change                                                                 drawn alone
        ChangeCase{"moved", [](MeshRenderer& r) { r.transform()->Translate(Vector3(-1, 1, 0), Space::World); }, true},
        ChangeCase{"tinted", [](MeshRenderer& r) { r.tint = Color(0, 0, 1, 1); }, true},
        ChangeCase{"faded", [](MeshRenderer& r) { r.SetAlpha(0.5f); }, true},
        ChangeCase{"recoloured", [](MeshRenderer& r) { r.material = std::make_shared<Material>(); r.material->color = Color(0.5f, 0.5f, 0.5f, 1); }, true},
        ChangeCase{"scrolled", [](MeshRenderer& r) { r.material = std::make_shared<Material>(); r.material->textureOffset = Vector2(0.25f, 0); }, true},
        ChangeCase{"selfscrolled", [](MeshRenderer& r) { r.textureOffset = Vector2(0, 0.5f); }, true},
        ChangeCase{"disabled", [](MeshRenderer& r) { r.SetEnabled(false); }, false},
        ChangeCase{"destroyed", [](MeshRenderer& r) { Object::DestroyImmediate(r.gameObject()); }, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.what); });

TEST_F(StaticBatchesTest, AMovedPropIsDrawnWhereItNowIs) {
    MeshRenderer* r = Prop("Mover", Vector3(0, 0, 0));
    Prop("Other", Vector3(2, 0, 0));
    Frames(1);
    r->transform()->SetPosition(Vector3(kMid - 3, 1, 0));
    Frames(1);
    const Draw* d = recorder->Find("Mover");
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->bounds.center.x, kMid - 3.0f, 1e-4f);
    EXPECT_NEAR(d->bounds.center.y, 1.0f, 1e-4f);
}

TEST_F(StaticBatchesTest, DifferentLooksAndFarCellsAreSeparateDraws) {
    auto lamp = std::make_shared<Material>();
    lamp->unlit = true;
    auto textured = std::make_shared<Material>();
    textured->texture = std::make_shared<Texture>(2, 2, Color::white);
    Prop("Plain", Vector3(-2, 0, 0));
    Prop("Plain2", Vector3(-1, 0, 1));
    Prop("Lamp", Vector3(0, 0, 0), Color::white, lamp);
    Prop("Painted", Vector3(2, 0, 0), Color::white, textured);
    Frames(1);
    EXPECT_EQ(recorder->draws.size(), 3u) << "plain, unlit and textured";
    // A cell away, out of the view: that cell's batch is culled, the near ones stay.
    Prop("FarAway", Vector3(StaticBatches::kCellSize * 3.0f, 0, 0));
    Frames(1);
    EXPECT_EQ(recorder->draws.size(), 3u);
    EXPECT_EQ(recorder->stats().batchedRenderers, 5);
    EXPECT_EQ(recorder->stats().culledRenderers, 1);
}

// Moving renderers are never merged; those sharing a mesh and a look are one instanced draw, each with
// its own colour.
TEST_F(StaticBatchesTest, MovingRenderersAlikeAreOneInstancedDraw) {
    Prop("Near", Vector3(-2, 0, 0), Color(1, 0, 0, 1))->isStatic = false;
    Prop("Far", Vector3(2, 0, 4), Color(0, 0, 1, 1))->isStatic = false;
    auto other = std::make_shared<Mesh>(*cube);
    MeshRenderer* odd = Prop("OtherMesh", Vector3(0, 1, 0));
    odd->isStatic = false;
    odd->GetComponent<MeshFilter>()->mesh = other;
    Prop("Glass", Vector3(0, -1, 0))->isStatic = false;
    Prop("Glass2", Vector3(0, -2, 0))->isStatic = false;
    GameObject::Find("Glass")->GetComponent<MeshRenderer>()->SetAlpha(0.5f);
    GameObject::Find("Glass2")->GetComponent<MeshRenderer>()->SetAlpha(0.5f);
    Frames(3);
    EXPECT_EQ(recorder->stats().batchedRenderers, 0);
    // Near and Far together, the other mesh alone, the two faded ones each alone and back to front.
    ASSERT_EQ(recorder->draws.size(), 4u);
    // Opaque draws go program by program: the instanced pair's program may come before or after the other's.
    const bool pairFirst = !recorder->draws[0].instances.empty();
    const Draw& pair = recorder->draws[pairFirst ? 0 : 1];
    EXPECT_EQ(pair.instances, std::vector<std::string>({"Near", "Far"}));
    EXPECT_EQ(pair.instanceColours, std::vector<Color>({Color(1, 0, 0, 1), Color(0, 0, 1, 1)}));
    EXPECT_EQ(pair.triangles, 12) << "one mesh's triangles, drawn twice";
    EXPECT_EQ(recorder->stats().mainPass.triangles, 12 * 5 + 1) << "every copy counts, and the sky";
    EXPECT_TRUE(recorder->draws[pairFirst ? 1 : 0].instances.empty());
    EXPECT_TRUE(recorder->draws[2].blended && recorder->draws[2].instances.empty());
    EXPECT_TRUE(recorder->draws[3].blended && recorder->draws[3].instances.empty());

    recorder->optimisations.batching = false;
    Frames(1);
    EXPECT_EQ(recorder->draws.size(), 5u);
}

TEST_F(StaticBatchesTest, ARendererScrollingItsOwnTextureIsNotInstancedWithOneThatDoesNot) {
    Prop("Still", Vector3(-2, 0, 0))->isStatic = false;
    MeshRenderer* belt = Prop("Belt", Vector3(2, 0, 0));
    belt->isStatic = false;
    belt->textureOffset = Vector2(0.25f, 0);
    Frames(2);
    ASSERT_EQ(recorder->draws.size(), 2u);
    EXPECT_TRUE(recorder->draws[0].instances.empty());
    EXPECT_TRUE(recorder->draws[1].instances.empty());
}

}  // namespace

namespace {

// Props whose mesh brings a coarser copy for afar (a tetrahedron for the cube), near and far away.
struct FarCase {
    const char* name;
    float distance;  // world units in front of the camera
    bool detail;     // the renderer's detail saving
    int triangles;   // of the one batch drawn
};

class StaticBatchFarCopyTest : public StaticBatchesTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(StaticBatchFarCopyTest, TheBatchIsDrawnFromFarCopiesOnlyWhereTheyCannotBeToldApart) {
    const FarCase& c = GetParam();
    auto far = std::make_shared<Mesh>();
    far->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.0f}});
    far->SetTriangles({0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    far->RecalculateNormals();
    cube->far = far;
    cube->farError = 0.3f;  // 0.6 at the scale below: about 1 px at 370 m in a 720-pixel-high view
    recorder->optimisations.detail = c.detail;
    MeshRenderer* a = Prop("A", Vector3(-1, 0, c.distance));
    MeshRenderer* b = Prop("B", Vector3(1, 0, c.distance));
    a->transform()->localScale = b->transform()->localScale = Vector3(2, 2, 2);
    Frames(1);
    ASSERT_EQ(recorder->draws.size(), 1u);
    EXPECT_EQ(recorder->draws[0].name, "batch");
    EXPECT_EQ(recorder->draws[0].triangles, c.triangles);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, StaticBatchFarCopyTest,
    ::testing::Values(
        //      name          distance detail triangles
        FarCase{"Near", 20.0f, true, 24},
        FarCase{"FarBeyondAPixel", 900.0f, true, 8},
        FarCase{"FarWithDetailOff", 900.0f, false, 24}),
    [](const ::testing::TestParamInfo<FarCase>& info) { return std::string(info.param.name); });

}  // namespace
