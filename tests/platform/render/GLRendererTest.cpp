// The GL backend end to end under a private X server: window, showcase scene, screenshot file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <stb_image.h>

#include "content/models/MeshBuilder.h"
#include "content/models/ProceduralModels.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/Core.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/StatsOverlay.h"
#include "support/XvfbServer.h"
#include "scenes/ShowcaseScene.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Color At(int x, int y) const {  // y from the top
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    }
};

Image LoadPng(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 3);
    if (!data) return img;
    img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
    stbi_image_free(data);
    return img;
}

int DistinctColours(const Image& img) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        seen.insert((img.rgb[i] >> 3) << 10 | (img.rgb[i + 1] >> 3) << 5 | (img.rgb[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

double MeanDifference(const Image& a, const Image& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / a.rgb.size();
}

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb.Start()) GTEST_SKIP() << "Xvfb is not installed or did not start: no display for the GL test";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        QualitySettings::vSyncCount = 0;
        window = Window::Open(960, 540, "Coaster Drive test");
        ASSERT_TRUE(window) << "no GL 3.3 window on " << xvfb.display();
        engine = std::make_unique<Engine>(EngineConfig{false});
        renderer = engine->AddModule(Renderer::Create(false));
        RegisterProceduralModels();
        SceneManager::RegisterScene("Showcase", 0, BuildShowcaseScene);
        SceneManager::LoadScene("Showcase");
        dir = std::filesystem::path(::testing::TempDir()) / ("coaster_gl_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (engine) engine->Shutdown();
        engine.reset();  // the renderer frees its GL objects while the context lives
        window.reset();
        QualitySettings::SetQualityLevel(3);
    }

    // A frame drawn straight into the window is written by the next one, drawn with time standing still.
    Image Shot(const std::string& name) {
        std::string path = (dir / name).string();
        EXPECT_TRUE(renderer->RequestScreenshot(path));
        if (!std::filesystem::exists(path)) {
            const float scale = Time::timeScale;
            Time::timeScale = 0.0f;
            engine->RunFrames(1);
            Time::timeScale = scale;
        }
        return LoadPng(path);
    }

    XvfbServer xvfb;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    std::filesystem::path dir;
};

TEST_F(GLRendererTest, ShowcaseScreenshotIsTheWindowSizeAndShowsTheScene) {
    ASSERT_FALSE(renderer->headless());
    QualitySettings::SetQualityLevel(4);
    engine->RunFrames(4);
    Image img = Shot("showcase.png");
    ASSERT_EQ(img.width, window->width());
    ASSERT_EQ(img.height, window->height());
    EXPECT_GT(DistinctColours(img), 200) << "a lit scene has many shades";
    // Sky at the top (blue over red), ground at the bottom (not sky blue).
    Color top = img.At(img.width / 2, 2), bottom = img.At(img.width / 2, img.height - 3);
    EXPECT_GT(top.b, top.r);
    EXPECT_LT(bottom.b, bottom.g + 0.05f);
    EXPECT_GT(renderer->stats().visibleRenderers, 20);
    EXPECT_TRUE(renderer->stats().shadows);
    EXPECT_GT(renderer->stats().shadowCasters, 0);
    EXPECT_GT(renderer->stats().particles, 0);
}

TEST_F(GLRendererTest, QualityLevelsChangeThePicture) {
    QualitySettings::SetQualityLevel(2);
    engine->RunFrames(2);
    EXPECT_FALSE(renderer->stats().shadows);
    EXPECT_EQ(renderer->stats().msaaSamples, 0);
    // Freeze motion so only the quality differs between the two pictures.
    Time::timeScale = 0.0f;
    engine->RunFrames(1);
    Image low = Shot("low.png");
    QualitySettings::SetQualityLevel(4);
    engine->RunFrames(1);
    Time::timeScale = 1.0f;
    EXPECT_TRUE(renderer->stats().shadows);
    EXPECT_GT(renderer->stats().msaaSamples, 0);
    Image high = Shot("high.png");
    EXPECT_GT(MeanDifference(low, high), 1.0) << "shadows and smoothing must show";
}

// Fills the 2D list every frame, as the UI does.
struct QuadEveryFrame : Behaviour {
    void Update() override { DrawList2D::Main().AddQuad(Rect(10, 10, 100, 60), Color(1, 0, 1, 1)); }
};

TEST_F(GLRendererTest, DrawListIsDrawnOverTheSceneAndCleared) {
    engine->RunFrames(1);
    GameObject::Create("Quad")->AddComponent<QuadEveryFrame>();
    engine->RunFrames(1);
    EXPECT_EQ(renderer->stats().uiBatches, 1);
    EXPECT_TRUE(DrawList2D::Main().batches().empty());
    Image img = Shot("ui.png");
    // Bottom-left origin: the quad covers rows near the bottom of the image.
    Color c = img.At(50, img.height - 40);
    EXPECT_NEAR(c.r, 1.0f, 0.02f);
    EXPECT_NEAR(c.g, 0.0f, 0.02f);
    EXPECT_NEAR(c.b, 1.0f, 0.02f);
}

// Share of pixels whose colour differs by more than `tolerance` (0..255) in any channel.
double ShareDiffering(const Image& a, const Image& b, int tolerance) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > tolerance) {
                ++differing;
                break;
            }
    return static_cast<double>(differing) / static_cast<double>(a.rgb.size() / 3);
}

// The kept map of unmoving shadow casters must give the picture drawing every caster each frame gives:
// after the camera has moved (the frame's map is then a shifted window of the kept one) and while the
// spinner and walker move (drawn each frame on top of the copy).
TEST_F(GLRendererTest, KeptShadowMapDrawsTheSamePictureAsDrawingEveryCaster) {
    for (int level : {3, 4}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        QualitySettings::SetQualityLevel(level);
        renderer->optimisations.staticShadows = true;
        engine->RunFrames(1);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        Transform* t = cam->transform();
        const Vector3 start = t->position();
        int reused = 0;
        for (int i = 0; i < 40; ++i) {
            t->SetPosition(start + Vector3(0.37f * i, 0.05f * i, 0.21f * i));
            engine->RunFrames(1);
            if (renderer->stats().shadows && !renderer->stats().staticShadowsDrawn) ++reused;
        }
        EXPECT_GT(reused, 25) << "the kept map must be used while the camera drifts";
        const int keptDraws = renderer->stats().shadowPass.draws;
        Time::timeScale = 0.0f;
        engine->RunFrames(1);
        EXPECT_FALSE(renderer->stats().staticShadowsDrawn);
        Image kept = Shot("kept" + std::to_string(level) + ".png");
        renderer->optimisations.staticShadows = false;
        engine->RunFrames(1);
        const int allDraws = renderer->stats().shadowPass.draws;
        Image all = Shot("all" + std::to_string(level) + ".png");
        Time::timeScale = 1.0f;
        renderer->optimisations.staticShadows = true;
        EXPECT_LT(keptDraws * 3, allDraws) << "the kept map must save most shadow draws";
        EXPECT_LT(MeanDifference(kept, all), 0.02);
        EXPECT_LT(ShareDiffering(kept, all, 8), 0.001);
        t->SetPosition(start);
    }
}

// A drawing-only mesh gives up its arrays after its upload and goes on being drawn from the GPU copy.
TEST_F(GLRendererTest, ADrawingOnlyMeshIsDrawnAfterItsArraysAreDropped) {
    std::shared_ptr<Mesh> mesh;
    SceneManager::RegisterScene("GpuOnly", 1, [&mesh](Scene&) {
        GameObject* cam = GameObject::Create("Main Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        cam->transform()->SetPosition(Vector3(0, 0, -6));
        MeshBuilder b;
        b.AddBox(Vector3::zero, Vector3(2, 2, 2));
        mesh = b.Build("Block");
        mesh->gpuOnly = true;
        GameObject* block = GameObject::Create("Block");
        block->AddComponent<MeshFilter>()->mesh = mesh;
        auto mat = std::make_shared<Material>();
        mat->unlit = true;
        block->AddComponent<MeshRenderer>()->material = mat;
    });
    SceneManager::LoadScene("GpuOnly");
    engine->RunFrames(2);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->arraysReleased());
    const uint64_t uploads = renderer->stats().meshUploads;
    engine->RunFrames(2);
    EXPECT_EQ(renderer->stats().meshUploads, uploads) << "not uploaded again from the empty arrays";
    Image img = Shot("gpuonly.png");
    ASSERT_GT(img.width, 0);
    Color c = img.At(img.width / 2, img.height / 2);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_GT(c.b, 0.9f);
}

// F3's panel of frame figures sits at the top left of the window, over the scene.
TEST_F(GLRendererTest, TheStatsPanelIsDrawnOverTheScene) {
    auto* overlay = engine->AddModule(std::make_unique<StatsOverlay>());
    engine->RunFrames(3);
    Image plain = Shot("nopanel.png");
    for (int i = 0; i < 20; ++i) overlay->AddFrame(0.05, renderer->stats());
    ASSERT_TRUE(overlay->summary());
    overlay->visible = true;
    Time::timeScale = 0.0f;
    engine->RunFrames(1);
    Image shown = Shot("panel.png");
    Time::timeScale = 1.0f;
    if (const char* keep = std::getenv("COASTER_KEEP_SHOTS"))
        std::filesystem::copy_file(dir / "panel.png", std::filesystem::path(keep) / "stats_panel.png",
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(shown.width, plain.width);
    // Inside the panel, left of its text: the scene darkened; far from it: the scene as it was.
    const Color inPanel = shown.At(12, 12), under = plain.At(12, 12);
    EXPECT_LT(inPanel.r + inPanel.g + inPanel.b, (under.r + under.g + under.b) * 0.6f);
    int bright = 0;
    for (int y = 8; y < 90; ++y)
        for (int x = 16; x < 400; ++x) bright += shown.At(x, y).r > 0.8f && shown.At(x, y).b > 0.6f;
    EXPECT_GT(bright, 200) << "light text on the dark panel";
}

// A white deck square to a strong sun with the sky's light on top, as a station platform at noon: its
// lit colour is past 1 before the tone curve, which must leave it bright but short of pure white.
TEST_F(GLRendererTest, APaleSurfaceInFullSunIsNotClippedToWhite) {
    SceneManager::RegisterScene("Deck", 1, [](Scene&) {
        RenderSettings::ambientLight = Color(0.5f, 0.5f, 0.5f, 1.0f);
        RenderSettings::fog = false;
        GameObject* cam = GameObject::Create("Main Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        cam->transform()->SetPosition(Vector3(0, 6, -6));
        cam->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
        sun->AddComponent<Light>()->intensity = 1.4f;
        MeshBuilder b;
        b.AddBox(Vector3::zero, Vector3(12, 0.5f, 12));
        GameObject* deck = GameObject::Create("Deck");
        deck->AddComponent<MeshFilter>()->mesh = b.Build("Deck");
        auto mat = std::make_shared<Material>();
        mat->color = Color(0.95f, 0.95f, 0.93f, 1);
        mat->smoothness = 0.0f;
        deck->AddComponent<MeshRenderer>()->material = mat;
    });
    SceneManager::LoadScene("Deck");
    engine->RunFrames(3);
    Image img = Shot("deck.png");
    ASSERT_GT(img.width, 0);
    int white = 0, bright = 0;
    for (int y = img.height / 3; y < img.height * 2 / 3; ++y)
        for (int x = img.width / 3; x < img.width * 2 / 3; ++x) {
            const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
            if (p[0] > 200) ++bright;
        }
    EXPECT_EQ(white, 0);
    EXPECT_GT(bright, img.width * img.height / 9 / 2) << "the deck still reads as bright paint";
    RenderSettings::fog = true;
}

}  // namespace

// Mean colour of each cell of a grid laid over the picture.
std::vector<Color> CellMeans(const Image& img, int columns, int rows) {
    std::vector<Color> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Color sum(0, 0, 0, 0);
            int n = 0;
            for (int y = r * img.height / rows; y < (r + 1) * img.height / rows; ++y)
                for (int x = c * img.width / columns; x < (c + 1) * img.width / columns; ++x, ++n) {
                    const Color p = img.At(x, y);
                    sum = Color(sum.r + p.r, sum.g + p.g, sum.b + p.b, 0);
                }
            cells.push_back(n ? Color(sum.r / n, sum.g / n, sum.b / n, 1) : sum);
        }
    return cells;
}

// A magenta panel over the scene at odd pixel positions, as the UI draws it.
struct PanelEveryFrame : Behaviour {
    void Update() override { DrawList2D::Main().AddQuad(Rect(101, 51, 203, 97), Color(1, 0, 1, 1)); }
};

// At a render scale under 1 the scene is drawn smaller and stretched over the whole window: the picture
// is the window's size and shows the scene where it shows at full scale (not a small copy in a corner),
// the 2D list stays pixel-sharp on top, and screenshots keep working; with and without multisampling.
TEST_F(GLRendererTest, AReducedRenderScaleStretchesTheSceneOverTheWindowUnderASharpUi) {
    engine->RunFrames(1);  // the scene loaded first, or it would take the panel with the old one
    GameObject::Create("Panel")->AddComponent<PanelEveryFrame>();
    for (int level : {3, 4}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        QualitySettings::SetQualityLevel(level);
        renderer->renderScale = 1.0f;
        engine->RunFrames(2);
        Time::timeScale = 0.0f;
        engine->RunFrames(1);
        Image full = Shot("scale_full" + std::to_string(level) + ".png");
        renderer->renderScale = 0.5f;
        engine->RunFrames(1);
        EXPECT_FLOAT_EQ(renderer->stats().renderScale, 0.5f);
        Image half = Shot("scale_half" + std::to_string(level) + ".png");
        Time::timeScale = 1.0f;
        renderer->renderScale = 1.0f;
        ASSERT_EQ(half.width, window->width());
        ASSERT_EQ(half.height, window->height());
        ASSERT_EQ(full.width, half.width);

        // Cell by cell (8 x 6 over the window) the two pictures agree: only the fine detail is softer.
        const std::vector<Color> a = CellMeans(full, 8, 6), b = CellMeans(half, 8, 6);
        double worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            worst = std::max({worst, double(std::fabs(a[i].r - b[i].r)), double(std::fabs(a[i].g - b[i].g)),
                              double(std::fabs(a[i].b - b[i].b))});
        EXPECT_LT(worst, 0.06) << "a cell of the scaled picture shows something else than the full one";
        EXPECT_GT(DistinctColours(half), 200) << "a lit scene has many shades";
        EXPECT_GT(MeanDifference(full, half), 0.05) << "the scene was not drawn at the smaller size";

        // The panel's edges fall on whole window pixels: inside is pure magenta right up to its border.
        // Bottom-left origin: the panel spans x 101..303 and rows height-148..height-52 from the top.
        for (const auto& [x, y] : {std::pair{101, half.height - 52 - 1}, std::pair{303, half.height - 52 - 1},
                                   std::pair{101, half.height - 148}, std::pair{303, half.height - 148}}) {
            const Color c = half.At(x, y);
            EXPECT_NEAR(c.r, 1.0f, 0.02f) << x << "," << y;
            EXPECT_NEAR(c.g, 0.0f, 0.02f) << x << "," << y;
            EXPECT_NEAR(c.b, 1.0f, 0.02f) << x << "," << y;
        }
        const Color outside = half.At(100, half.height - 100), above = half.At(200, half.height - 149);
        EXPECT_FALSE(outside.r > 0.98f && outside.g < 0.02f && outside.b > 0.98f) << "the panel runs over its left edge";
        EXPECT_FALSE(above.r > 0.98f && above.g < 0.02f && above.b > 0.98f) << "the panel runs over its top edge";
    }
}
