// The GPU-free backend: same scene walk and bookkeeping as the GL one, no pixels.
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace {

// Goes through the shared caches with plain ints where a GPU handle would sit, so upload counts
// and resident sizes are still kept without a device.
class HeadlessRenderer final : public Renderer {
public:
    bool headless() const override { return true; }

    bool RequestScreenshot(const std::string& path) override {
        Log::Warning("No screenshot written to " + path + ": the headless renderer draws no pixels");
        return false;
    }

protected:
    void DrawFrame(FrameData& frame) override {
        // Leaves the cached int as it is; there is nothing to create for it.
        auto noUpload = [](const auto&, int&) {};
        // The draws the window makes, in its order.
        for (const DrawKey& k : frame.draws) {
            const DrawItem& item = frame.items[k.item];
            meshes_.Acquire(item.mesh, noUpload);
            if (item.material && item.material->texture) textures_.Acquire(item.material->texture, noUpload);
        }
        // Render() zeroes this counter before calling DrawFrame, so the sum starts from 0 each
        // frame.
        for (ParticleSystem* ps : frame.particleSystems) stats_.particles += ps->particleCount();
        for (const auto& batch : DrawList2D::Main().batches())
            if (batch.texture) textures_.Acquire(batch.texture, noUpload);
        auto noRelease = [](int&) {};
        // Both sweeps come after the frame's last Acquire, and the counts below are read after the
        // sweeps, so the stats describe the caches as this frame leaves them.
        meshes_.Sweep(noRelease);
        textures_.Sweep(noRelease);
        stats_.meshUploads = meshes_.uploads();
        stats_.textureUploads = textures_.uploads();
        stats_.residentMeshes = static_cast<int>(meshes_.size());
        stats_.residentTextures = static_cast<int>(textures_.size());
    }

private:
    GpuCache<Mesh, int> meshes_;
    GpuCache<Texture, int> textures_;
};

}  // namespace

std::unique_ptr<Renderer> MakeHeadlessRenderer() { return std::make_unique<HeadlessRenderer>(); }
