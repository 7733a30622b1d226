// The kept shadow map of unmoving casters: when it is drawn again, what the frame's map copies from it,
// and which casters each frame still draws. Seen through a backend that records the shadow plan.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace {

std::shared_ptr<Mesh> Box() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}});
    m->SetTriangles({0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    return m;
}

class PlanRecorder : public Renderer {
public:
    bool RequestScreenshot(const std::string&) override { return false; }
    bool headless() const override { return true; }
    ShadowPlan plan;
    std::vector<std::string> casters, keptCasters;

protected:
    void DrawFrame(FrameData& f) override {
        plan = f.shadow;
        casters.clear();
        keptCasters.clear();
        for (uint32_t i : f.shadow.casters) casters.push_back(f.items[i].renderer->gameObject()->name);
        for (uint32_t i : f.shadow.keptCasters) keptCasters.push_back(f.items[i].renderer->gameObject()->name);
        meshes.clear();
        for (const DrawItem& item : f.items) meshes.push_back(item.mesh.get());
    }

public:
    std::vector<const Mesh*> meshes;  // of every item of the last frame
    const Mesh* meshOf(uint32_t item) const { return meshes[item]; }
};

class ShadowCacheTest : public EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        QualitySettings::SetQualityLevel(3);
                auto r = std::make_unique<PlanRecorder>();
        recorder = r.get();
        engine->AddModule(std::move(r));
        GameObject* cam = GameObject::Create("Cam");
        camera = cam->AddComponent<Camera>();
        cam->transform()->SetPosition(Vector3(0, 8, -20));
        cam->transform()->SetRotation(Quaternion::Euler(15, 0, 0));
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
        light = sun->AddComponent<Light>();
        for (int i = 0; i < 6; ++i) Cube("Tree" + std::to_string(i), Vector3(-15.0f + 6.0f * i, 1, 10));
        marked = Cube("Marked", Vector3(8, 1, 0));
        marked->isStatic = true;
        mover = Cube("Mover", Vector3(0, 1, 0));
    }
    void TearDown() override {
                QualitySettings::SetQualityLevel(3);
        EngineFixture::TearDown();
    }

    MeshRenderer* Cube(const std::string& name, const Vector3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = box;
        return go->AddComponent<MeshRenderer>();
    }
    // One frame with the mover a step further along, as a train would be.
    void Step() {
        Transform* t = mover->transform();
        t->SetPosition(t->position() + Vector3(0.05f, 0, 0));
        Frames(1);
    }
    void Settle() {
        for (int i = 0; i < 40; ++i) Step();
    }

    std::shared_ptr<Mesh> box = Box();
    PlanRecorder* recorder = nullptr;
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* marked = nullptr;
    MeshRenderer* mover = nullptr;
};

TEST_F(ShadowCacheTest, SettledCastersGoToTheKeptMapAndOnlyMovingOnesAreDrawnEachFrame) {
    Settle();
    const auto& plan = recorder->plan;
    ASSERT_TRUE(plan.on);
    ASSERT_TRUE(plan.kept);
    EXPECT_FALSE(plan.redrawKept);
    EXPECT_EQ(recorder->casters, std::vector<std::string>{"Mover"});
    const PassStats& s = recorder->stats().shadowPass;
    EXPECT_EQ(s.draws, 2) << "the copy of the kept map and the mover";
    EXPECT_FALSE(recorder->stats().staticShadowsDrawn);
}

TEST_F(ShadowCacheTest, TheKeptMapIsDrawnAgainOnlyWhenWhatItHoldsOrCoversChanges) {
    struct Case {
        const char* name;
        std::function<void(ShadowCacheTest&)> change;
        bool redraw;
    };
    const Case cases[] = {
        {"nothing but the mover changes", [](ShadowCacheTest&) {}, false},
        {"the camera moves a little",
         [](ShadowCacheTest& t) { t.camera->transform()->SetPosition(Vector3(1.5f, 8, -19)); }, false},
        {"the camera turns a little",
         [](ShadowCacheTest& t) { t.camera->transform()->SetRotation(Quaternion::Euler(15, 4, 0)); }, false},
        {"the camera moves far", [](ShadowCacheTest& t) { t.camera->transform()->SetPosition(Vector3(70, 8, -20)); },
         true},
        {"a settled tree moves",
         [](ShadowCacheTest&) {
             GameObject::Find("Tree2")->transform()->SetPosition(Vector3(-3, 1.5f, 10));
         },
         true},
        {"a tree is hidden", [](ShadowCacheTest&) { GameObject::Find("Tree1")->SetActive(false); }, true},
        {"a tree is added", [](ShadowCacheTest& t) { t.Cube("Sapling", Vector3(4, 1, 5))->isStatic = true; }, true},
        {"a marked one moves",
         [](ShadowCacheTest& t) { t.marked->transform()->SetPosition(Vector3(8, 1, 0.5f)); }, true},
        {"a marked one's mesh changes",
         [](ShadowCacheTest& t) {
             auto m = Box();
             t.marked->GetComponent<MeshFilter>()->mesh = m;
         },
         true},
        {"the light turns",
         [](ShadowCacheTest& t) { t.light->transform()->SetRotation(Quaternion::Euler(50, 31, 0)); }, true},
        {"quality goes up", [](ShadowCacheTest&) { QualitySettings::SetQualityLevel(4); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Settle();
        ASSERT_FALSE(recorder->plan.redrawKept);
        c.change(*this);
        Step();
        EXPECT_EQ(recorder->plan.redrawKept, c.redraw);
        EXPECT_EQ(recorder->stats().staticShadowsDrawn, c.redraw);
        if (c.redraw) {
            EXPECT_FALSE(recorder->keptCasters.empty());
        }
        Step();
        EXPECT_FALSE(recorder->plan.redrawKept) << "one redraw is enough";
    }
}

// A rotor marked static with the mill it turns on: once it is seen moving it is drawn each frame and the
// kept map is not drawn again for it.
TEST_F(ShadowCacheTest, AMarkedCasterThatKeepsMovingIsDrawnEachFrame) {
    Settle();
    for (int i = 0; i < 10; ++i) {
        marked->transform()->SetRotation(Quaternion::Euler(0, 0, 9.0f * (i + 1)));
        Step();
        if (i > 0) {
            EXPECT_FALSE(recorder->plan.redrawKept) << "frame " << i;
        }
    }
    EXPECT_EQ(recorder->casters, (std::vector<std::string>{"Marked", "Mover"}));
}

// A point seen through the frame's map and through the kept one must land on the same texel, at the same
// depth, once the copy's offset is applied: otherwise the copied shadows would sit beside their casters.
TEST_F(ShadowCacheTest, TheFrameMapIsAWholeTexelWindowOfTheKeptMap) {
    Settle();
    const struct {
        Vector3 cameraAt;
        float yaw;
    } poses[] = {{{0, 8, -20}, 0}, {{3.3f, 8.2f, -17.1f}, 5}, {{-6.7f, 7, -22.9f}, -7}, {{9.1f, 8, -14}, 11}};
    for (const auto& pose : poses) {
        camera->transform()->SetPosition(pose.cameraAt);
        camera->transform()->SetRotation(Quaternion::Euler(15, pose.yaw, 0));
        Step();
        const auto& plan = recorder->plan;
        ASSERT_TRUE(plan.kept);
        for (const Vector3& p : {Vector3(0, 0, 0), Vector3(-12.3f, 2, 17), Vector3(20, 0.5f, 31), Vector3(-4, 6, 3)}) {
            const Vector3 a = plan.viewProj.MultiplyPoint(p), b = plan.keptViewProj.MultiplyPoint(p);
            const float frameX = (a.x * 0.5f + 0.5f) * plan.mapSize, frameY = (a.y * 0.5f + 0.5f) * plan.mapSize;
            const float keptX = (b.x * 0.5f + 0.5f) * plan.keptSize, keptY = (b.y * 0.5f + 0.5f) * plan.keptSize;
            EXPECT_NEAR(keptX - plan.keptOffsetX, frameX, 0.02f);
            EXPECT_NEAR(keptY - plan.keptOffsetY, frameY, 0.02f);
            EXPECT_NEAR(a.z, b.z, 1e-5f);
            EXPECT_GE(plan.keptOffsetX, 0);
            EXPECT_LE(plan.keptOffsetX + plan.mapSize, plan.keptSize);
            EXPECT_GE(plan.keptOffsetY, 0);
            EXPECT_LE(plan.keptOffsetY + plan.mapSize, plan.keptSize);
        }
    }
}

TEST_F(ShadowCacheTest, SwitchedOffEveryCasterIsDrawnEachFrameWithTheSameReach) {
    Settle();
    const Matrix4 keptFrame = recorder->plan.viewProj;
    recorder->optimisations.staticShadows = false;
    Step();
    const auto& plan = recorder->plan;
    EXPECT_FALSE(plan.kept);
    EXPECT_EQ(recorder->casters.size(), 8u) << "six trees, the marked one and the mover";
    EXPECT_EQ(recorder->stats().shadowPass.draws, 1) << "all eight are boxes: one instanced draw";
    // Same square on the ground: x and y of the two projections agree (only the depth range differs).
    const Vector3 p(2, 0, 5);
    const Vector3 a = plan.viewProj.MultiplyPoint(p), b = keptFrame.MultiplyPoint(p);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    recorder->optimisations.staticShadows = true;
    Step();
    EXPECT_TRUE(recorder->plan.redrawKept) << "the kept map is not trusted after a time without it";
}

// Casters of one mesh go in one instanced draw, wherever they come in the scene; with batching off each
// is a draw of its own.
TEST_F(ShadowCacheTest, CastersOfOneMeshAreOneDraw) {
    auto wedge = std::make_shared<Mesh>();
    wedge->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    wedge->SetTriangles({0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2});
    // Passengers beside the mover: heads (boxes) and arms (wedges), in turn, as a scene builds them.
    for (int i = 0; i < 4; ++i) {
        MeshRenderer* arm = Cube("Arm" + std::to_string(i), Vector3(0.5f * i, 1, 1));
        arm->GetComponent<MeshFilter>()->mesh = wedge;
        Cube("Head" + std::to_string(i), Vector3(0.5f * i, 2, 1));
    }
    struct Case {
        bool staticShadows, batching;
        int draws;  // shadow pass
    };
    const Case cases[] = {
        // kept map: its copy, then the moving boxes (mover, heads) and the moving wedges
        {true, true, 1 + 2},
        {true, false, 1 + 9},
        // every caster each frame: 7 settled boxes and 5 moving ones, 4 wedges
        {false, true, 2},
        {false, false, 16},
    };
    // Moving, so they stay out of the kept map while the trees settle into it.
    auto ride = [&] {
        const float z = 1.0f + 0.01f * static_cast<float>(recorder->stats().frames);
        for (int i = 0; i < 4; ++i) {
            GameObject::Find("Arm" + std::to_string(i))->transform()->SetPosition(Vector3(0.5f * i, 1, z));
            GameObject::Find("Head" + std::to_string(i))->transform()->SetPosition(Vector3(0.5f * i, 2, z));
        }
        Step();
    };
    for (int i = 0; i < 40; ++i) ride();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "static shadows " << c.staticShadows << ", batching " << c.batching);
        recorder->optimisations.staticShadows = c.staticShadows;
        recorder->optimisations.batching = c.batching;
        ride();
        const auto& plan = recorder->plan;
        EXPECT_EQ(recorder->stats().shadowPass.draws, c.draws);
        EXPECT_EQ(plan.instanced, c.batching);
        if (c.batching) {
            // Each mesh's casters in one run.
            std::vector<const Mesh*> runs;
            for (uint32_t i : plan.casters)
                if (runs.empty() || runs.back() != recorder->meshOf(i)) runs.push_back(recorder->meshOf(i));
            EXPECT_EQ(runs.size(), 2u);
        }
    }
}

TEST_F(ShadowCacheTest, NoShadowsAtLowQualityNorFromAShadowlessLight) {
    for (int level : {0, 2}) {
        QualitySettings::SetQualityLevel(level);
        Step();
        EXPECT_FALSE(recorder->plan.on);
        EXPECT_EQ(recorder->stats().shadowPass.draws, 0);
    }
    QualitySettings::SetQualityLevel(3);
    light->shadows = false;
    Step();
    EXPECT_FALSE(recorder->plan.on);
}

}  // namespace
