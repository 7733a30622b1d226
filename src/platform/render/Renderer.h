#pragma once
// Draws the scene once per frame through the current camera, then the 2D draw list on top. Two backends
// behind this interface: OpenGL (needs an open Window) and headless (no GPU; walks the same scene, keeps
// the same statistics and clears the 2D list, so game code and tests behave alike).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

class Camera;
struct Material;
class MeshRenderer;
class ParticleSystem;

// What the last frame drew.
struct RenderStats {
    int64_t frames = 0;           // frames rendered since creation
    int visibleRenderers = 0;     // mesh renderers inside the view
    int culledRenderers = 0;      // drawable mesh renderers outside the view
    int shadowCasters = 0;        // renderers drawn into the shadow map (0 when shadows are off)
    int drawCalls = 0;            // meshes + particle batches + 2D batches (+ sky)
    int64_t triangles = 0;        // triangles submitted for the camera view
    int particles = 0;            // live particles drawn
    int uiBatches = 0;            // 2D batches drawn
    int quality = 0;              // quality level the frame was drawn at
    bool shadows = false;         // a shadow map was drawn
    int msaaSamples = 0;          // 0: no multisampling
    uint64_t meshUploads = 0;     // since creation: first uploads and re-uploads after a change
    uint64_t textureUploads = 0;  // since creation
    int residentMeshes = 0;       // meshes with GPU copies right now
    int residentTextures = 0;
};

// Six planes of a view volume; a box is kept unless it lies fully outside one plane.
struct Frustum {
    Vector4 planes[6];  // (normal, d): inside when dot(normal, p) + d >= 0
    static Frustum FromMatrix(const Matrix4& viewProjection);
    bool Intersects(const Bounds& worldBounds) const;
};

// What a quality level (QualitySettings: 2 low, 3 medium, 4 high) turns on.
struct RenderQuality {
    bool shadows = false;
    int shadowMapSize = 0;        // texels per side
    float shadowDistance = 0.0f;  // world units from the camera covered by the shadow map
    bool softShadows = false;     // wider filtering of the shadow edge
    int msaaSamples = 0;          // 0: no multisampling
    static RenderQuality ForLevel(int level);
};

// Axis-aligned box around a local box moved by an affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& localToWorld);

class Renderer : public EngineModule {
public:
    // headless: the GPU-free backend. Without an open Window the GL backend cannot draw, so a windowed
    // request without one logs a warning and returns the headless backend.
    [[nodiscard]] static std::unique_ptr<Renderer> Create(bool headless);
    ~Renderer() override;

    void Render() final;

    // Writes the last rendered frame to a PNG. Before the first frame the request waits for that frame.
    // Returns false (and logs) when the image cannot be written or this backend has no pixels.
    virtual bool RequestScreenshot(const std::string& path) = 0;
    virtual bool headless() const = 0;
    const RenderStats& stats() const { return stats_; }
    // Off: frames are counted and the 2D list cleared, but the scene is not walked. Headless runs that no
    // one inspects (autoplay, benchmarks) turn it off; the drawing backend always walks.
    // Off: a headless run nobody inspects; nothing is collected or drawn (see NothingDrawn).
    void SetSceneWalk(bool on);
    // True while the current engine's renderer draws nothing at all, so work done only for the picture
    // (pose writes, particle upkeep, the 2D list) can be skipped. Each engine answers for itself.
    static bool NothingDrawn();

    // The enabled mesh renderers; each joins when enabled and leaves when disabled or gone.
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }

    // One draw of the camera view: the pass in the top bit (opaque, then blended), then the view depth
    // (front to back for opaque, back to front for blended), then the item's place as a tie-break. Sorted
    // keys are what every backend draws, in order, so their statistics count the same draws.
    struct DrawKey {
        uint64_t key = 0;
        uint32_t item = 0;  // index into FrameData::items
        bool blended() const { return (key >> 63) != 0; }
    };
    static uint64_t MakeDrawKey(bool blended, float viewDepth);

protected:
    struct DrawItem {
        MeshRenderer* renderer = nullptr;
        std::shared_ptr<Mesh> mesh;
        Material* material = nullptr;
        Matrix4 model;
        Bounds worldBounds;
        Color color = Color::white;  // material colour times the renderer's tint, at its own opacity
        Vector2 uvOffset;            // the material's UV offset plus the renderer's own
        float viewDepth = 0.0f;  // along the camera's forward axis, world units
        bool visible = false;
        bool blended = false;  // drawn in the blended pass
    };
    struct FrameData {
        Camera* camera = nullptr;  // none: only the 2D list is drawn
        Matrix4 view, projection, viewProjection;
        Vector3 cameraPosition, cameraForward, cameraRight, cameraUp;
        Vector3 lightDirection = Vector3(0.3f, -0.8f, 0.5f).normalized();  // direction the light travels
        Color lightColor = Color(1.0f, 0.96f, 0.88f, 1.0f);
        float lightIntensity = 1.0f;
        bool lightShadows = true;
        int quality = 3;
        std::vector<DrawItem> items;      // every drawable renderer, visible or not
        std::vector<DrawKey> draws;       // visible items, sorted by key
        std::vector<ParticleSystem*> particleSystems;
    };

    // Draws one frame; the scene has been collected into frame.
    virtual void DrawFrame(FrameData& frame) = 0;

    RenderStats stats_;

private:
    void CollectScene(FrameData& frame);
    FrameData frame_;  // reused between frames to keep allocations down
    bool walkScene_ = true;
    bool seeded_ = false;  // renderers enabled before this renderer existed have been picked up
    std::vector<MeshRenderer*> meshRenderers_;
    std::unordered_map<const MeshRenderer*, size_t> registrySlots_;  // place of each in meshRenderers_
};
