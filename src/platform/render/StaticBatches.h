#pragma once
// Static renderers (MeshRenderer::isStatic) merged into one world-space mesh per look and ground cell, so
// a level's scenery costs a few draws instead of one per object while culling still works cell by cell.
// Each renderer's colour (material colour times tint) is baked into the vertex colours, so renderers that
// differ only in colour share a draw. A member that moves, changes mesh, colour or look leaves its batch
// (or is disabled) for good and is drawn on its own from then on.
// Rebuilds happen in EndFrame, only for the batches whose members changed.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class MeshRenderer;
class Texture;

class StaticBatches {
public:
    static constexpr float kCellSize = 192.0f;  // world units per side of a ground cell
    static constexpr int kMaxMemberVertices =
        20000;  // bigger meshes are one draw already; copying them gains nothing

    // What must match for two renderers to share a draw.
    struct Look {
        const Texture* texture = nullptr;
        Vector2 textureScale, textureOffset;
        float smoothness = 0.0f;
        bool unlit = false, doubleSided = false, castShadows = true, receiveShadows = true;
        bool operator==(const Look& o) const;
    };

    struct Batch {
        Look look;
        int64_t cellX = 0, cellZ = 0;
        bool big = false;  // members larger than a cell, grouped apart so cells stay tight
        std::vector<const MeshRenderer*> members;
        std::shared_ptr<Mesh> mesh;          // world space; null while the batch is empty
        // The same members from their far copies (null when none has one), and the most its surface departs
        // from `mesh`'s, world units.
        std::shared_ptr<Mesh> farMesh;
        float farError = 0.0f;
        std::shared_ptr<Material> material;  // white, vertex coloured, the members' look otherwise
        bool dirty = false;
    };

    // One renderer's state this frame.
    struct Offer {
        const MeshRenderer* renderer = nullptr;
        std::shared_ptr<Mesh> mesh;
        const Material* material = nullptr;  // null: the default look
        Color color;                         // opaque
        Vector2 uvOffset;                    // the material's UV offset plus the renderer's own
        const Matrix4* model = nullptr;
        const float* normalMatrix = nullptr;  // 3x3, column major
        Bounds worldBounds;
        uint64_t stamp = 0;  // the transform's chain stamp
        bool castShadows = true, receiveShadows = true;
    };

    // True when the renderer is drawn by a batch this frame (then it must not be drawn on its own).
    bool Take(const Offer& offer, uint64_t frame);
    // The renderer is gone or disabled: it leaves its batch.
    void Forget(const MeshRenderer* r);
    // Drops members not offered this frame and rebuilds the batches that changed.
    void EndFrame(uint64_t frame);
    void Clear();

    const std::vector<Batch>& batches() const { return batches_; }
    uint64_t rebuilds() const { return rebuilds_; }

private:
    struct Member {
        int batch = -1;
        uint64_t stamp = 0, meshVersion = 0, seenFrame = 0;
        std::shared_ptr<Mesh> mesh;
        Color color;
        Look look;
        bool vertexColors = false;
        Matrix4 model;
        float normal[9] = {};
    };
    static Look LookOf(const Offer& o);
    void Leave(const MeshRenderer* r, Member& m);
    int BatchFor(const Look& look, const Bounds& worldBounds);
    void Rebuild(Batch& b);
    static const Mesh* FarCopy(const Mesh& mesh);  // the far copy a member brings, if any
    std::shared_ptr<Mesh> Merge(const Batch& b, bool far, std::shared_ptr<Mesh> into) const;

    std::vector<Batch> batches_;
    std::unordered_map<const MeshRenderer*, Member> members_;
    // Instance ids of renderers that left by changing or by being disabled: drawn alone from now on, so
    // a blinking or moving one costs one rebuild, not one per change.
    std::unordered_set<int> moved_;
    uint64_t rebuilds_ = 0;
};
