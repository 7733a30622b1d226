// The scene walk both backends share, seen through the headless backend and a recording backend.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <iterator>

#include "support/EngineFixture.h"
#include "support/MathAsserts.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

// Runs whole frames without a window and checks what the shared scene walk decided: what is
// visible, in which order it is drawn and what is uploaded. The fixture puts a camera at z = -10
// facing the origin and adds a headless renderer; a test then places cubes, runs frames and reads
// the statistics. Two recording renderers, added beside the headless one, copy the draw list of
// the last frame so that its order can be compared. The other tests check camera mapping, quality
// levels, draw keys, box transforms and released mesh arrays, largely without drawing.
std::shared_ptr<Mesh> UnitCube() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                    {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}});
    // Twelve triangles over eight shared corners, which is where the counts 12 and 24 in the tests
    // come from. The first, 0-3-2, has the edges (0, 1, 0) and (1, 1, 0), whose cross product (0,
    // 0, -1) points out of the back face.
    m->SetTriangles({0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    return m;
}

// Records what the shared walk hands to a backend.
class RecordingRenderer : public Renderer {
public:
    bool RequestScreenshot(const std::string&) override { return false; }
    bool headless() const override { return true; }
    std::vector<std::string> opaque, transparent;

protected:
    void DrawFrame(FrameData& f) override {
        // Cleared at the start, so after several frames the lists describe the last one.
        opaque.clear();
        transparent.clear();
        // The keys are in drawing order, and the items are reached through the index in the key.
        // Walking the items directly would lose the order under test.
        for (const DrawKey& k : f.draws)
            (k.blended() ? transparent : opaque).push_back(f.items[k.item].renderer->gameObject()->name);
    }
};

class RendererHeadlessTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fixed screen size gives every test the same aspect ratio and pixel positions, on which
        // the expected values below depend.
        Screen::width = 1280;
        Screen::height = 720;
        renderer = engine->AddModule(Renderer::Create(true));
        GameObject* cam = GameObject::Create("Cam");
        camera = cam->AddComponent<Camera>();
        cam->transform()->SetPosition(Vector3(0, 0, -10));  // looking down +Z at the origin
    }

    // Without a mesh argument the cubes share the fixture's one mesh. Tests that count uploads or
    // want separate draws pass their own.
    MeshRenderer* Cube(const std::string& name, const Vector3& pos, std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = mesh ? mesh : cube;
        return go->AddComponent<MeshRenderer>();
    }

    std::shared_ptr<Mesh> cube = UnitCube();
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RendererHeadlessTest, DrawsOnlyEnabledActiveRenderersInsideTheView) {
    Cube("InFront", Vector3(0, 0, 0));
    Cube("OffToTheSide", Vector3(3, 1, 5));
    Cube("Disabled", Vector3(0, 0, 2))->SetEnabled(false);
    Cube("Inactive", Vector3(0, 0, 3))->gameObject()->SetActive(false);
    Cube("Behind", Vector3(0, 0, -20));
    Cube("BeyondFar", Vector3(0, 0, 2000));
    Cube("FarLeft", Vector3(-200, 0, 0));
    GameObject::Create("NoFilter")->AddComponent<MeshRenderer>();
    Cube("EmptyMesh", Vector3(0, 0, 1), std::make_shared<Mesh>());
    Frames(1);
    // InFront and OffToTheSide are visible, with 12 triangles each. Behind, BeyondFar and FarLeft
    // are culled. The disabled, inactive, filterless and empty ones count as neither, because they
    // drop out before the view test.
    EXPECT_EQ(renderer->stats().visibleRenderers, 2);
    EXPECT_EQ(renderer->stats().culledRenderers, 3);
    EXPECT_EQ(renderer->stats().triangles, 24);
}

TEST_F(RendererHeadlessTest, ABoxStraddlingTheViewEdgeIsKept) {
    // Centre outside the left plane, but its half-size reaches in.
    MeshRenderer* r = Cube("Edge", Vector3(-7.5f, 0, 0));
    // Scaled to 6, the unit cube spans x from -10.5 to -4.5. The view test has to use this scaled
    // extent, not the centre or the size of the mesh itself.
    r->transform()->localScale = Vector3(6, 1, 1);
    Frames(1);
    EXPECT_EQ(renderer->stats().visibleRenderers, 1);
}

// 720 rows over a 60 degree view: a pixel spans 1.6 mm per metre of distance.
TEST_F(RendererHeadlessTest, APropUnderAPixelAcrossIsLeftOutAndABigOneAtTheSameDistanceIsNot) {
    auto scaled = [&](const std::string& name, const Vector3& pos, float size) {
        Cube(name, pos)->transform()->localScale = Vector3(size, size, size);
    };
    scaled("SmallFar", Vector3(0, 0, 400), 0.2f);  // 0.35 m across at 410 m: 0.5 px
    // About 35 m from corner to corner at 410 m, or some 53 pixels, so distance alone is no reason
    // to drop it.
    scaled("BigFar", Vector3(5, 0, 400), 20.0f);
    scaled("SmallNear", Vector3(0, 0, 50), 0.2f);  // 3.6 px
    Frames(1);
    EXPECT_EQ(renderer->stats().visibleRenderers, 2);
    EXPECT_EQ(renderer->stats().culledRenderers, 1);
    // With culling off the small prop comes back, which shows that it was dropped by that step and
    // for no other reason.
    renderer->optimisations.culling = false;
    Frames(1);
    EXPECT_EQ(renderer->stats().visibleRenderers, 3);
}

TEST_F(RendererHeadlessTest, NoCameraDrawsNoMeshesButStillClearsTheDrawList) {
    // Removed at once, so the frame below already runs without a camera.
    Object::DestroyImmediate(camera->gameObject());
    Cube("Any", Vector3::zero);
    DrawList2D::Main().AddQuad(Rect(0, 0, 10, 10), Color::white);
    Frames(1);
    EXPECT_EQ(renderer->stats().visibleRenderers, 0);
    // The 2D list is still drawn without a camera, and it has to be emptied as well, or its quads
    // would pile up from frame to frame.
    EXPECT_EQ(renderer->stats().uiBatches, 1);
    EXPECT_TRUE(DrawList2D::Main().vertices().empty());
}

TEST_F(RendererHeadlessTest, CurrentCameraIsTheEnabledOneWithHighestDepth) {
    camera->depth = 1;
    auto* high = GameObject::Create("High")->AddComponent<Camera>();
    high->depth = 5;
    auto* higherButDisabled = GameObject::Create("Off")->AddComponent<Camera>();
    higherButDisabled->depth = 9;
    higherButDisabled->SetEnabled(false);
    auto* higherButInactive = GameObject::Create("Hidden")->AddComponent<Camera>();
    higherButInactive->depth = 8;
    higherButInactive->gameObject()->SetActive(false);
    // The cameras with depths 9 and 8 are passed over because one is disabled and the other's
    // object is inactive, which leaves depth 5. No frame is run between the changes, so the answer
    // must follow them at once.
    EXPECT_EQ(Camera::current(), high);
    high->SetEnabled(false);
    EXPECT_EQ(Camera::current(), camera);
}

struct ScreenPointCase {
    bool orthographic;
    float x, y, distance;
};

class CameraRoundTripTest : public RendererHeadlessTest, public ::testing::WithParamInterface<ScreenPointCase> {};

TEST_P(CameraRoundTripTest, ScreenPointRayComesBackToTheSamePixel) {
    const auto& c = GetParam();
    camera->orthographic = c.orthographic;
    // Turned about two axes, so that a mix-up of axes or signs can't cancel out as it might with a
    // camera facing straight along Z.
    camera->transform()->SetRotation(Quaternion::Euler(20, 35, 0));
    Ray ray = camera->ScreenPointToRay(Vector2(c.x, c.y));
    // The distance is measured along the ray, not as depth. Towards a corner of a perspective view
    // the two differ.
    Vector3 world = ray.GetPoint(c.distance);
    Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, c.x, 0.05f);
    EXPECT_NEAR(screen.y, c.y, 0.05f);
    EXPECT_GT(screen.z, 0.0f);
    // The z of the screen point carries the depth, which is what lets the way back find the same
    // world point and not just the same ray.
    EXPECT_VEC3_NEAR(camera->ScreenToWorldPoint(screen), world, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Points, CameraRoundTripTest,
                         ::testing::Values(
                             //              ortho  x       y      distance
                             ScreenPointCase{false, 640.0f, 360.0f, 5.0f},   // centre
                             ScreenPointCase{false, 0.0f, 0.0f, 12.0f},      // bottom-left corner
                             ScreenPointCase{false, 1279.0f, 719.0f, 50.0f}, // top-right corner
                             ScreenPointCase{false, 100.0f, 600.0f, 300.0f}, // far away
                             ScreenPointCase{true, 640.0f, 360.0f, 5.0f},
                             ScreenPointCase{true, 20.0f, 700.0f, 40.0f}));

// A tall window keeps the view's width; with a view shift its extra height goes below the designed view,
// whose top edge then stays at the top of the screen, and picking still finds what is drawn.
TEST_F(RendererHeadlessTest, TallWindowViewShiftMovesTheExtraHeightBelow) {
    // The screen size is global state, so it is kept here and put back at the end.
    const int savedW = Screen::width, savedH = Screen::height;
    Screen::width = 720;
    Screen::height = 1280;
    camera->fieldOfView = 60.0f;
    // The window's aspect is 720 / 1280 = 0.5625, below this limit of 1, so the view keeps the
    // width it has at aspect 1 and gains height instead.
    camera->keepWidthBelowAspect = 1.0f;
    const float tanDesigned = std::tan(30.0f * Mathf::Deg2Rad);
    // A point 10 units ahead on the top edge of the designed view, whose half-height at that depth
    // is 10 times the tangent of 30 degrees.
    const Vector3 designedTop = camera->transform()->position() +
                                camera->transform()->rotation() * Vector3(0, tanDesigned * 10.0f, 10.0f);
    // Unshifted, the designed view is 720 pixels high in the middle of 1280, so its top edge lands
    // at 640 + 360 = 1000. A shift of 1 puts the spare 560 pixels below it, which lifts the edge
    // to 1280.
    const struct {
        float shift;
        float topY;  // pixels from the bottom where the designed view's top edge lands
    } cases[] = {{0.0f, 640.0f + 640.0f * 720.0f / 1280.0f}, {1.0f, 1280.0f}, {0.5f, 0.0f}};
    for (const auto& c : cases) {
        camera->tallViewShift = c.shift;
        const Vector3 s = camera->WorldToScreenPoint(designedTop);
        // For half a shift just the direction is checked, above 1000, so the topY of 0 in that row
        // is not used.
        if (c.shift == 0.5f)
            EXPECT_GT(s.y, cases[0].topY) << "half the extra goes below";
        else
            EXPECT_NEAR(s.y, c.topY, 1.0f) << c.shift;
        // The ray through any pixel comes back to it.
        for (const Vector2 p : {Vector2(360, 640), Vector2(10, 20), Vector2(700, 1270)}) {
            const Vector3 back = camera->WorldToScreenPoint(camera->ScreenPointToRay(p).GetPoint(25.0f));
            EXPECT_NEAR(back.x, p.x, 0.05f);
            EXPECT_NEAR(back.y, p.y, 0.05f);
        }
    }
    Screen::width = 1280;
    Screen::height = 720;
    // The shift of 0.5 from the last case is still set here, so the zero comes from the wide
    // window and not from the setting.
    EXPECT_FLOAT_EQ(camera->ViewShift(), 0.0f) << "a wide window is drawn as designed";
    Screen::width = savedW;
    Screen::height = savedH;
}

TEST_F(RendererHeadlessTest, MeshIsUploadedOnceAndAgainOnlyAfterItChanges) {
    auto mesh = UnitCube();
    Cube("A", Vector3::zero, mesh);
    Cube("B", Vector3(1, 0, 0), mesh);  // shared: one upload
    Frames(3);
    EXPECT_EQ(renderer->stats().meshUploads, 1u);
    // Sets a copy of the same positions. The new upload is due to the mesh having been set, not to
    // different contents.
    mesh->SetVertices(std::vector<Vector3>(mesh->vertices()));
    Frames(2);
    EXPECT_EQ(renderer->stats().meshUploads, 2u);
    // The second upload replaces the first copy instead of adding one.
    EXPECT_EQ(renderer->stats().residentMeshes, 1);
}

TEST_F(RendererHeadlessTest, CulledMeshesAreNotUploaded) {
    Cube("Behind", Vector3(0, 0, -30), UnitCube());
    Frames(2);
    EXPECT_EQ(renderer->stats().meshUploads, 0u);
}

TEST_F(RendererHeadlessTest, GpuCopiesAreFreedWhenTheirAssetsDie) {
    MeshRenderer* r = Cube("Temp", Vector3::zero, UnitCube());
    // A material of its own makes this object the one holder of the texture, so that the texture
    // dies with it.
    r->material = std::make_shared<Material>();
    r->material->texture = std::make_shared<Texture>(4, 4, Color::red);
    Frames(1);
    EXPECT_EQ(renderer->stats().residentMeshes, 1);
    EXPECT_EQ(renderer->stats().residentTextures, 1);
    Object::Destroy(r->gameObject());  // the only owner of mesh and texture
    // Gives the destruction and the release of the copies time to happen before the counts are
    // read.
    Frames(2);
    EXPECT_EQ(renderer->stats().residentMeshes, 0);
    EXPECT_EQ(renderer->stats().residentTextures, 0);
}

TEST_F(RendererHeadlessTest, TextureChangesAreUploadedAgain) {
    MeshRenderer* r = Cube("Tex", Vector3::zero);
    auto tex = std::make_shared<Texture>(2, 2, Color::white);
    r->material->texture = tex;
    Frames(2);
    EXPECT_EQ(renderer->stats().textureUploads, 1u);
    // One changed pixel is enough for a new upload, while the two unchanged frames before it
    // shared a single one.
    tex->SetPixel(0, 0, Color::black);
    Frames(1);
    EXPECT_EQ(renderer->stats().textureUploads, 2u);
}

TEST_F(RendererHeadlessTest, DrawListIsClearedEveryFrame) {
    DrawList2D::Main().AddQuad(Rect(0, 0, 10, 10), Color::white);
    // The texture differs from that of the first quad, so the two can't share a batch even though
    // they cover the same area.
    DrawList2D::Main().AddQuad(Rect(0, 0, 10, 10), Color::white, std::make_shared<Texture>(1, 1));
    Frames(1);
    EXPECT_EQ(renderer->stats().uiBatches, 2);
    EXPECT_TRUE(DrawList2D::Main().batches().empty());
    Frames(1);
    EXPECT_EQ(renderer->stats().uiBatches, 0);
}

TEST_F(RendererHeadlessTest, ScreenshotIsRefusedWithAMessage) {
    // Starts listening before the request, as it has to catch the warning that comes with the
    // refusal.
    LogCapture log;
    Frames(1);
    EXPECT_FALSE(renderer->RequestScreenshot(::testing::TempDir() + "never.png"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "headless"), 1);
}

TEST(RendererCreateTest, WindowedRequestWithoutAWindowFallsBackToHeadless) {
    Engine engine(EngineConfig{true});
    // Created after the engine, so messages from the engine's start are not counted among the
    // warnings.
    LogCapture log;
    auto r = Renderer::Create(false);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->headless());
    EXPECT_EQ(log.Count(LogLevel::Warning, "window"), 1);
}

class RenderOrderTest : public RendererHeadlessTest {
protected:
    void SetUp() override {
        RendererHeadlessTest::SetUp();
        // Joins the headless renderer of the base fixture, and the engine owns both. In these
        // tests the order is read from recorder, while renderer still points to the headless one.
        recorder = engine->AddModule(std::make_unique<RecordingRenderer>());
    }
    MeshRenderer* Glass(const std::string& name, float z) {
        MeshRenderer* r = Cube(name, Vector3(0, 0, z));
        // Transparency belongs to the material, so each pane gets its own. Setting it on a
        // material in use elsewhere would make the other cubes blended as well.
        r->material = std::make_shared<Material>();
        r->material->transparent = true;
        return r;
    }
    RecordingRenderer* recorder = nullptr;
};

// The panes are created out of depth order, so the result can't come from the order of creation.
// Solid stands between Near and Middle and is still listed apart from them.
TEST_F(RenderOrderTest, TransparentRenderersComeBackToFrontAfterOpaqueOnes) {
    Glass("Near", 0);
    Glass("Far", 20);
    Glass("Middle", 8);
    Cube("Solid", Vector3(0, 0, 4));
    Frames(1);
    EXPECT_EQ(recorder->opaque, std::vector<std::string>({"Solid"}));
    EXPECT_EQ(recorder->transparent, std::vector<std::string>({"Far", "Middle", "Near"}));
}

TEST_F(RenderOrderTest, AFadedRendererIsBlended) {
    MeshRenderer* r = Cube("Fading", Vector3::zero);
    // The material is left opaque: the renderer's own alpha is enough to move it to the blended
    // draws.
    r->SetAlpha(0.5f);
    Frames(1);
    EXPECT_TRUE(recorder->opaque.empty());
    EXPECT_EQ(recorder->transparent, std::vector<std::string>({"Fading"}));
}

// Records the program features of each draw of the last frame, in drawing order.
class ProgramRecorder : public Renderer {
public:
    bool RequestScreenshot(const std::string&) override { return false; }
    bool headless() const override { return true; }
    struct Draw {
        std::string name;
        unsigned features;
        bool blended;
    };
    std::vector<Draw> draws;
    // Public names for the feature bits used inside the renderer, so that the table of looks below
    // can spell out the expected programs.
    static constexpr unsigned kInstancedBit = kInstanced, kTexturedBit = kTextured, kLitBit = kLit,
                              kGlossyBit = kGlossy, kShadowedBit = kShadowed;

protected:
    // The features are asked for while the frame is being drawn, as they depend on its data, and
    // stored by value for the test to read later.
    void DrawFrame(FrameData& f) override {
        draws.clear();
        for (const DrawKey& k : f.draws)
            draws.push_back({f.items[k.item].renderer->gameObject()->name, MeshFeatures(f, k), k.blended()});
    }
};

// Looks that need different programs, each on cubes of their own meshes (so none are instanced) at
// interleaved depths: the name ends in the distance from the origin along the view.
class ProgramOrderTest : public RendererHeadlessTest {
protected:
    using R = ProgramRecorder;
    struct Look {
        char name;
        bool textured, unlit, receives, transparent;
        float smoothness;
        unsigned features;  // with shadows on
    };
    // The looks differ from A in the setting that should change the program: B adds a highlight, C
    // a texture, and E receives no shadow. D has a smoothness but is unlit, so its features are
    // expected to be zero.
    static constexpr Look kLooks[] = {
        {'A', false, false, true, false, 0.0f, R::kLitBit | R::kShadowedBit},
        {'B', false, false, true, false, 0.5f, R::kLitBit | R::kGlossyBit | R::kShadowedBit},
        {'C', true, false, true, false, 0.0f, R::kTexturedBit | R::kLitBit | R::kShadowedBit},
        {'D', false, true, true, false, 0.5f, 0},  // unlit: no highlight, no shadow
        {'E', false, false, false, false, 0.0f, R::kLitBit},
        {'G', true, false, true, true, 0.5f, R::kTexturedBit | R::kLitBit | R::kGlossyBit | R::kShadowedBit},
    };

    void SetUp() override {
        RendererHeadlessTest::SetUp();
        // A level with shadows on, matching the features in the table. Tests may lower it
        // afterwards.
        QualitySettings::SetQualityLevel(3);
        recorder = engine->AddModule(std::make_unique<ProgramRecorder>());
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
        sun->AddComponent<Light>();
        auto tex = std::make_shared<Texture>(1, 1, Color::white);
        // Eleven cubes, 2 units apart from 0 to 20. The repeated ABCD means that plain depth order
        // changes program at nearly every step, which gives the sort something to improve. Each
        // letter must be in kLooks, since the search result is used without a check.
        const char order[] = "ABCDABCDEGG";
        for (int i = 0; order[i]; ++i) {
            const Look& look = *std::find_if(std::begin(kLooks), std::end(kLooks), [&](const Look& l) { return l.name == order[i]; });
            const int z = 2 * i;
            // The name holds look and depth, such as B10 for the sixth cube, so the tests can
            // recover both from the recorded draws.
            MeshRenderer* r = Cube(std::string(1, look.name) + std::to_string(z), Vector3(0, 0, static_cast<float>(z)), UnitCube());
            r->material = std::make_shared<Material>();
            if (look.textured) r->material->texture = tex;
            r->material->unlit = look.unlit;
            r->material->transparent = look.transparent;
            r->material->smoothness = look.smoothness;
            r->receiveShadows = look.receives;
        }
    }
    void TearDown() override {
        // The quality level is global, so a test that lowered it must not pass it on to the next.
        QualitySettings::SetQualityLevel(3);
        RendererHeadlessTest::TearDown();
    }
    static int Depth(const std::string& name) { return std::stoi(name.substr(1)); }
    static unsigned Expected(char look, bool shadows) {
        for (const Look& l : kLooks)
            if (l.name == look) return shadows ? l.features : l.features & ~R::kShadowedBit;
        // A letter that is not in the table gets a mask with all bits set, which matches no real
        // program and so fails the comparison.
        return ~0u;
    }
    ProgramRecorder* recorder = nullptr;
};

TEST_F(ProgramOrderTest, OpaqueDrawsGoProgramByProgramFrontToBackWithinEach) {
    // Level 3 has shadows and level 1 does not, so the same scene is sorted with two different
    // sets of programs.
    for (int quality : {3, 1}) {
        SCOPED_TRACE(quality);
        QualitySettings::SetQualityLevel(quality);
        const bool shadows = quality == 3;
        Frames(1);
        const auto& draws = recorder->draws;
        // All eleven cubes must be there, one draw each, before their order means anything.
        ASSERT_EQ(draws.size(), 11u);
        std::vector<unsigned> runs;  // the program of each run of draws
        for (size_t i = 0; i < draws.size(); ++i) {
            const auto& d = draws[i];
            EXPECT_EQ(d.features, Expected(d.name[0], shadows)) << d.name;
            // Neighbours are compared only within the opaque or the blended part. At the border
            // between the two the depth is free to jump.
            if (i > 0 && draws[i - 1].blended == d.blended) {
                const bool sameProgram = draws[i - 1].features == d.features;
                // Opaque: front to back within a program; blended: back to front, whatever the program.
                if (!d.blended && sameProgram) {
                    EXPECT_LT(Depth(draws[i - 1].name), Depth(d.name)) << d.name;
                }
                if (d.blended) {
                    EXPECT_GT(Depth(draws[i - 1].name), Depth(d.name)) << d.name;
                }
            }
            // Adds an entry when the opaque program changes, so the list has one entry per stretch
            // of draws with the same program.
            if (!d.blended && (runs.empty() || runs.back() != d.features)) runs.push_back(d.features);
        }
        std::vector<unsigned> programs = runs;
        std::sort(programs.begin(), programs.end());
        // After sorting, a program that was left and taken up again appears twice, and unique then
        // ends early. Runs of A, B, A would sort to A, A, B and fail.
        EXPECT_EQ(std::unique(programs.begin(), programs.end()), programs.end()) << "a program bound twice";
        // Without shadows, E shares A's program.
        EXPECT_EQ(runs.size(), shadows ? 5u : 4u);
    }
}

TEST_F(ProgramOrderTest, ProgramSwitchesCountAsStateChangesAndTheSortSavesThem) {
    Frames(1);
    // Copied now, because the next frame overwrites the statistics.
    const int sorted = recorder->stats().mainPass.stateChanges;
    // Without batching the draws fall back to plain depth order, the baseline that the sort is
    // measured against.
    recorder->optimisations.batching = false;
    Frames(1);
    const auto& draws = recorder->draws;
    const int unsorted = recorder->stats().mainPass.stateChanges;
    // Plain depth order (A0 B2 C4 D6 A8 B10 C12 D14 E16, then G20 G18) binds a program ten times.
    int switches = 0;
    for (size_t i = 0; i < draws.size(); ++i) switches += i == 0 || draws[i].features != draws[i - 1].features;
    EXPECT_EQ(switches, 10);
    EXPECT_LT(sorted, unsorted);
    // Sorted, there are five opaque programs and the blended one, six in all, so at least four
    // changes must be saved. Other state may be saved too, hence no exact number.
    EXPECT_GE(unsorted - sorted, 10 - 6) << "ten program switches in depth order, six sorted";
}

TEST(FrustumTest, RotatedBoundsCoverTheTurnedBox) {
    Bounds local{Vector3(1, 0, 0), Vector3(1, 0.5f, 0.25f)};
    Matrix4 m = Matrix4::TRS(Vector3(0, 5, 0), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    Bounds world = TransformBounds(local, m);
    // Every corner of the moved box lies inside the result.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner = local.center + Vector3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f) * 1.0f;
        corner = Vector3(local.center.x + (corner.x - local.center.x) * local.extents.x,
                         local.center.y + (corner.y - local.center.y) * local.extents.y,
                         local.center.z + (corner.z - local.center.z) * local.extents.z);
        Vector3 p = m.MultiplyPoint3x4(corner);
        // Grown slightly, so that rounding in the rotation can't push a corner that lies on the
        // surface outside.
        Bounds grown{world.center, world.extents + Vector3(1e-4f, 1e-4f, 1e-4f)};
        EXPECT_TRUE(grown.Contains(p)) << p;
    }
    // Shows that the box is tight as well as large enough. A quarter turn about Y swaps X and Z,
    // and the scale doubles them: 0.25 becomes 0.5 on X, 0.5 becomes 1 on Y and 1 becomes 2 on Z.
    EXPECT_VEC3_NEAR(world.extents, Vector3(0.5f, 1.0f, 2.0f), 1e-4f);
}

struct QualityCase {
    int level;
    bool shadows;
    bool soft;
    bool msaa;
};

class RenderQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(RenderQualityTest, LevelsTurnOnShadowsThenSmoothing) {
    const auto& c = GetParam();
    RenderQuality q = RenderQuality::ForLevel(c.level);
    EXPECT_EQ(q.shadows, c.shadows);
    EXPECT_EQ(q.softShadows, c.soft);
    EXPECT_EQ(q.msaaSamples > 0, c.msaa);
    // The map size is checked just for levels with shadows, as it has no meaning for the others.
    if (c.shadows) {
        EXPECT_GE(q.shadowMapSize, 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RenderQualityTest,
                         ::testing::Values(
                             //          level shadows soft  msaa
                             QualityCase{0, false, false, false}, QualityCase{2, false, false, false},
                             QualityCase{3, true, false, false}, QualityCase{4, true, true, true},
                             QualityCase{5, true, true, true}));

TEST(RenderQualityTest, HighGetsTheLargerShadowMap) {
    EXPECT_GT(RenderQuality::ForLevel(4).shadowMapSize, RenderQuality::ForLevel(3).shadowMapSize);
}

}  // namespace

// Two props sharing one look: fading one (as a tween does) leaves the other and the shared look alone.
TEST_F(RenderOrderTest, FadingOnePropLeavesTheOtherSharingItsMaterialOpaque) {
    // Both cubes get this same material object, so an alpha written into it would fade the two
    // together.
    auto shared = std::make_shared<Material>();
    shared->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    MeshRenderer* faded = Cube("Faded", Vector3(-1, 0, 0));
    MeshRenderer* kept = Cube("Kept", Vector3(1, 0, 0));
    faded->material = kept->material = shared;
    Tween::Alpha(faded, 0.25f, 0.5f);
    // Runs long enough for the tween to finish, so the alpha can be compared with its end value.
    Frames(60);
    EXPECT_NEAR(faded->GetAlpha(), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(kept->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
    EXPECT_EQ(recorder->opaque, std::vector<std::string>({"Kept"}));
    EXPECT_EQ(recorder->transparent, std::vector<std::string>({"Faded"}));
    // The drawn alpha is the material's 1 times the renderer's 0.25, which is why the material can
    // stay unchanged.
    EXPECT_NEAR(faded->DrawColor().a, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(kept->DrawColor().a, 1.0f);
}

TEST_F(RenderOrderTest, ATintColoursOnlyItsOwnRenderer) {
    auto shared = std::make_shared<Material>();
    shared->color = Color(1.0f, 0.5f, 0.5f, 1.0f);
    MeshRenderer* red = Cube("Tinted", Vector3(-1, 0, 0));
    MeshRenderer* plain = Cube("Plain", Vector3(1, 0, 0));
    red->material = plain->material = shared;
    red->tint = Color(0.5f, 1.0f, 1.0f, 1.0f);
    // Material times tint, 1.0 x 0.5, worked out on request: no frame has to run first.
    EXPECT_FLOAT_EQ(red->DrawColor().r, 0.5f);
    EXPECT_FLOAT_EQ(plain->DrawColor().r, 1.0f);
    EXPECT_FLOAT_EQ(shared->color.r, 1.0f);
}

// The renderer's list follows enabling, disabling and destruction, so nothing is searched for per frame.
TEST_F(RendererHeadlessTest, RenderersJoinTheListWhenEnabledAndLeaveWhenDisabledOrGone) {
    MeshRenderer* a = Cube("A", Vector3(0, 0, 0));
    MeshRenderer* b = Cube("B", Vector3(0, 0, 1));
    Frames(1);
    // Compares pointers without following them, so it can still be asked about a renderer that has
    // been destroyed.
    auto listed = [&](MeshRenderer* r) {
        const auto& l = renderer->meshRenderers();
        return std::find(l.begin(), l.end(), r) != l.end();
    };
    EXPECT_TRUE(listed(a));
    EXPECT_TRUE(listed(b));
    a->SetEnabled(false);
    // Checked with no frame in between, so the list has to change during the call itself.
    // Destruction further down is given a frame first.
    EXPECT_FALSE(listed(a));
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(listed(b));
    a->SetEnabled(true);
    EXPECT_TRUE(listed(a));
    Object::Destroy(a->gameObject());
    Frames(1);
    EXPECT_FALSE(listed(a));
    // At this point one cube is gone and the other sits on an inactive object. Activating that
    // object must bring it back without adding the renderer again.
    EXPECT_EQ(renderer->stats().visibleRenderers, 0);
    b->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(renderer->stats().visibleRenderers, 1);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST(DrawKeyTest, OpaqueComeFirstFrontToBackThenBlendedBackToFront) {
    const float depths[] = {-3.0f, -0.5f, 0.0f, 0.25f, 2.0f, 40.0f};
    // Comparing neighbours is enough, since the depths rise and order carries over. Negative
    // depths and zero are included because a key must also sort them correctly, not just the
    // points in front of the camera.
    for (size_t i = 0; i + 1 < std::size(depths); ++i) {
        EXPECT_LT(Renderer::MakeDrawKey(false, depths[i]), Renderer::MakeDrawKey(false, depths[i + 1])) << depths[i];
        EXPECT_GT(Renderer::MakeDrawKey(true, depths[i]), Renderer::MakeDrawKey(true, depths[i + 1])) << depths[i];
        EXPECT_LT(Renderer::MakeDrawKey(false, depths[i]), Renderer::MakeDrawKey(true, depths[0]));
    }
}

namespace {

// A drawing-only mesh that gave up its arrays still reads as the same mesh to everything that asks for
// its size, place or version, so it is neither skipped nor uploaded again; new arrays bring it back.
TEST(MeshArraysTest, ReleasedArraysKeepCountsBoundsAndVersion) {
    auto m = UnitCube();
    m->gpuOnly = true;
    // Bounds and version are copied before the release, to be compared with what the mesh reports
    // once its arrays are gone.
    const Bounds before = m->bounds();
    const uint64_t version = m->version();
    m->ReleaseArrays();
    EXPECT_TRUE(m->arraysReleased());
    EXPECT_TRUE(m->vertices().empty());
    EXPECT_TRUE(m->triangles().empty());
    EXPECT_EQ(m->vertexCount(), 8);
    EXPECT_EQ(m->triangleCount(), 12);
    // The array is empty but the mesh is not. Code that tests empty() before drawing would
    // otherwise drop a mesh that can still be drawn.
    EXPECT_FALSE(m->empty());
    // An unchanged version tells the renderer that its copy is still current. A new one would ask
    // for an upload from arrays that no longer exist.
    EXPECT_EQ(m->version(), version);
    EXPECT_EQ(m->bounds().center, before.center);
    EXPECT_EQ(m->bounds().extents, before.extents);
    // Fewer corners than before, so the counts of 3 and 1 below must come from the new arrays and
    // not from the numbers kept at release.
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m->SetTriangles({0, 1, 2});
    EXPECT_FALSE(m->arraysReleased());
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_EQ(m->triangleCount(), 1);
    EXPECT_GT(m->version(), version);
}

// The headless backend keeps every array: it has no GPU copy to fall back on.
TEST_F(RendererHeadlessTest, HeadlessKeepsTheArraysOfDrawingOnlyMeshes) {
    auto m = UnitCube();
    m->gpuOnly = true;
    Cube("Scenery", Vector3(0, 0, 0), m);
    // The second frame matters: a release after the first upload would leave the arrays empty by
    // then.
    Frames(2);
    EXPECT_EQ(renderer->stats().visibleRenderers, 1);
    EXPECT_FALSE(m->arraysReleased());
    EXPECT_EQ(m->vertices().size(), 8u);
}

}  // namespace
