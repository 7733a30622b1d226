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
class StaticBatches;

// One pass of a frame: draw calls, triangles, and how often the state bound for a draw (mesh, texture,
// culling, blending, scissor, target) differs from the draw before it.
struct PassStats {
    int draws = 0;
    int64_t triangles = 0;
    int stateChanges = 0;
};

// What the last frame drew.
struct RenderStats {
    int64_t frames = 0;           // frames rendered since creation
    int visibleRenderers = 0;     // mesh renderers inside the view
    int culledRenderers = 0;      // drawable mesh renderers outside the view
    int shadowCasters = 0;        // renderers drawn into the shadow map (0 when shadows are off)
    int drawCalls = 0;            // meshes + particle batches + 2D batches (the passes below add sky and shadow)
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
    int batchedRenderers = 0;     // visible or not, drawn inside static batches
    int staticBatches = 0;        // static batch draws in the camera view
    PassStats mainPass;    // sky, meshes and particles through the camera
    PassStats shadowPass;  // the shadow map (the copy of the kept map of unmoving casters counts as a draw)
    PassStats uiPass;      // the 2D list
    bool staticShadowsDrawn = false;  // the kept map of unmoving casters was drawn again this frame
    float renderScale = 1.0f;         // share of the window's width and height the scene was drawn at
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

// The renderer's savings. Each one off draws the same picture the plain way (one draw per renderer, every
// caster into the shadow map every frame, through a frame target), which is what the picture with them on
// is checked against.
struct RenderOptimisations {
    // Unmoving shadow casters are drawn into a larger kept map only when it stops covering the view (or
    // they, the light or the shadow's reach change); each frame copies its part and adds the moving ones.
    bool staticShadows = true;
    bool batching = true;        // static renderers merged into a few draws per look and ground cell
    bool culling = true;         // renderers too small to see at their distance are left out
    bool directToWindow = true;  // without multisampling the scene is drawn straight into the window
    bool detail = true;          // far tiles of a detail tree drawn coarser (off: the finest everywhere)

    static RenderOptimisations None() {
        RenderOptimisations o;
        o.staticShadows = o.batching = o.culling = o.directToWindow = o.detail = false;
        return o;
    }
};

// Axis-aligned box around a local box moved by an affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& localToWorld);

class Renderer : public EngineModule {
public:
    // headless: the GPU-free backend. Without an open Window the GL backend cannot draw, so a windowed
    // request without one logs a warning and returns the headless backend.
    [[nodiscard]] static std::unique_ptr<Renderer> Create(bool headless);
    Renderer();
    ~Renderer() override;

    void Render() final;

    // Writes the last rendered frame to a PNG. Before the first frame the request waits for that frame, and
    // so it does where the last frame was drawn straight into the window (that one is gone after its swap).
    // Returns false (and logs) when the image cannot be written or this backend has no pixels.
    virtual bool RequestScreenshot(const std::string& path) = 0;
    virtual bool headless() const = 0;
    const RenderStats& stats() const { return stats_; }
    RenderOptimisations optimisations;
    // Share of the window's width and height the scene (sky, meshes, particles) is drawn at, clamped to
    // kMinRenderScale..1. Below 1 the scene goes into an off-screen target that is stretched over the whole
    // window with linear filtering, and the 2D list is drawn on top at the window's own size, so text stays
    // sharp; a weak GPU draws a quarter of the pixels at 0.5. Set by the host; 1 draws as without it.
    float renderScale = 1.0f;
    static constexpr float kMinRenderScale = 0.25f;
    // The scale drawn at for a requested one (anything not below 1, NaN too, is 1).
    [[nodiscard]] static float ClampRenderScale(float scale);
    // Pixels along one side of the scene's target for a window side of `size` pixels at this scale.
    [[nodiscard]] static int ScaledSize(int size, float scale);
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
    // Opaque renderers sharing a mesh and a look are one instanced draw: `instances` items from
    // FrameData::instanceItems[firstInstance], the nearest first (`item` is that one).
    struct DrawKey {
        uint64_t key = 0;
        uint32_t item = 0;  // index into FrameData::items
        uint32_t firstInstance = 0;
        uint32_t instances = 0;  // 0: item alone
        bool blended() const { return (key >> 63) != 0; }
        uint32_t copies() const { return instances ? instances : 1; }
    };
    static uint64_t MakeDrawKey(bool blended, float viewDepth);

protected:
    struct DrawItem {
        MeshRenderer* renderer = nullptr;  // null for a static batch
        std::shared_ptr<Mesh> mesh;
        Material* material = nullptr;
        Matrix4 model;
        float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // inverse transpose of model's 3x3, column major
        Bounds worldBounds;
        Color color = Color::white;  // material colour times the renderer's tint, at its own opacity
        Vector2 uvOffset;            // the material's UV offset plus the renderer's own
        float viewDepth = 0.0f;  // along the camera's forward axis, world units
        bool visible = false;
        bool blended = false;  // drawn in the blended pass
        bool castShadows = true;
        bool receiveShadows = true;
        bool batched = false;  // a renderer drawn as part of a static batch, not on its own
        bool isBatch = false;  // a static batch standing for several renderers
    };
    // What the shadow pass draws this frame; both backends follow it, so they count the same draws.
    struct ShadowPlan {
        bool on = false;
        int mapSize = 0;               // texels per side of the frame's map
        bool soft = false;             // wider filtering of the edge
        Matrix4 viewProj;              // world to the frame's map
        float texelWorld = 0.0f;       // world units per texel
        float depthBias = 0.0f;        // subtracted from a receiver's depth in the map's 0..1 range
        std::vector<uint32_t> casters; // items drawn into the frame's map (the moving ones when kept)
        // Casters of one mesh follow each other in casters and keptCasters and go in one instanced draw.
        bool instanced = false;
        // The kept map of unmoving casters: same texel size and depth range, wider, so the frame's map is
        // a whole-texel window of it.
        bool kept = false;
        bool redrawKept = false;           // draw the kept map again before copying from it
        int keptSize = 0;                  // texels per side
        Matrix4 keptViewProj;
        int keptOffsetX = 0, keptOffsetY = 0;  // texel of the kept map under the frame map's corner
        std::vector<uint32_t> keptCasters;     // filled on frames that redraw the kept map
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
        std::vector<uint32_t> instanceItems;  // the items of instanced draws, draw after draw
        std::vector<ParticleSystem*> particleSystems;
        ShadowPlan shadow;
    };

    // Draws one frame; the scene has been collected into frame.
    virtual void DrawFrame(FrameData& frame) = 0;

    RenderStats stats_;

private:
    // A renderer's world matrices, made again only when its transform's chain stamp moves on.
    struct Pose {
        uint64_t stamp = 0;  // 0: never made
        Matrix4 model;
        float normal[9] = {};
    };
    void CollectScene(FrameData& frame);
    void GroupInstances(FrameData& frame);
    bool TooSmallToSee(const Bounds& worldBounds, const Vector3& eye) const;
    static constexpr float kCullPixels = 1.0f;  // renderers narrower than this on screen are left out
    float pixelAngle_ = 0.0f;  // radians one pixel spans this frame; 0: size culling off
    // Whether a tile this far from the eye may be drawn with `error` world units of coarseness.
    bool CoarseEnough(float error, const Bounds& worldBounds, const Vector3& eye) const;
    static constexpr float kDetailPixels = 1.0f;  // on-screen error allowed a coarser tile, before fog
    float detailAngle_ = 0.0f;  // radians one pixel spans this frame; 0: only the finest tiles drawn
    void PlanShadows(FrameData& frame);
    void GroupCasters(FrameData& frame);
    // Puts casters of one mesh next to each other, meshes in the order they first appear.
    void GroupCastersByMesh(const FrameData& frame, std::vector<uint32_t>& casters);
    std::unordered_map<const Mesh*, uint32_t> casterMeshRank_;
    std::vector<std::pair<uint32_t, uint32_t>> casterOrder_;  // (mesh rank, caster)
    void CountPasses(const FrameData& frame);
    // Where the kept shadow map stands; it is drawn again when the frame's map leaves it.
    struct KeptShadow {
        bool valid = false;
        Vector3 lightDirection;
        int mapSize = 0;
        float radius = 0.0f;
        int64_t cellX = 0, cellY = 0;  // centre in whole texels of light space
        float zNear = 0.0f, zFar = 0.0f;
        uint64_t signature = 0;        // the unmoving casters and their poses
    } kept_;
    std::vector<uint8_t> settled_;  // per item this frame: drawn into the kept map
    FrameData frame_;  // reused between frames to keep allocations down
    std::vector<Pose> poses_;  // parallel to meshRenderers_
    std::unique_ptr<StaticBatches> batches_;
    uint64_t collectFrame_ = 0;
    struct InstanceGroup {
        size_t draw = 0;  // its place in FrameData::draws
        std::vector<uint32_t> members;
        int next = -1;  // the next group of the same mesh with another look
    };
    std::unordered_map<const Mesh*, size_t> groupOf_;  // first group of each mesh this frame
    std::vector<InstanceGroup> groups_;
    bool walkScene_ = true;
    bool seeded_ = false;  // renderers enabled before this renderer existed have been picked up
    std::vector<MeshRenderer*> meshRenderers_;
    std::unordered_map<const MeshRenderer*, size_t> registrySlots_;  // place of each in meshRenderers_
};
