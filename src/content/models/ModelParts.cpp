/*
 * Provides the materials, cached meshes, part objects and noise that model code is put together
 * from. Painted and Glow fill material slots kept per engine on first use, while SharedMesh runs a
 * MeshBuilder once and registers the result by name. Part then ties a mesh and a material to a new
 * object under a parent. The noise functions depend on nothing but their arguments, so shapes made
 * with them come out the same each time.
 */
#include "content/models/ModelParts.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ModelParts {

namespace {
// The shared looks of one engine: renderers that look alike share one material, and the next engine
// makes its own.
struct SharedLooks {
    std::shared_ptr<Material> matte, satin, gloss, glow;
};
}  // namespace

// The material is shared, so changing the returned one changes every part with that look.
std::shared_ptr<Material> Painted(float smoothness) {
    // A few looks keyed by gloss.
    SharedLooks& looks = EngineLocal<SharedLooks>();
    // The request only picks one of three looks: 0.2 selects satin and yields 0.25, while 0.6
    // selects gloss. The value stored below depends on the look, not on which caller came first.
    auto& slot = smoothness < 0.15f ? looks.matte : (smoothness < 0.45f ? looks.satin : looks.gloss);
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->name = "Painted";
        slot->vertexColors = true;
        slot->smoothness = smoothness < 0.15f ? 0.05f : (smoothness < 0.45f ? 0.25f : 0.6f);
    }
    return slot;
}

// Makes a new material on each call, because the tint belongs to the material and not to the
// vertices.
std::shared_ptr<Material> Glass(const Color& tint) {
    auto m = std::make_shared<Material>();
    m->name = "Glass";
    m->color = tint;
    m->transparent = true;
    m->smoothness = 0.8f;
    return m;
}

std::shared_ptr<Material> Glow() {
    auto& m = EngineLocal<SharedLooks>().glow;
    if (!m) {
        m = std::make_shared<Material>();
        m->name = "Glow";
        m->vertexColors = true;
        m->unlit = true;
    }
    return m;
}

// The name alone identifies the mesh: once it is registered, build is not run, even if it would
// make another shape. Anything build captures must therefore be the same for every use of that
// name.
std::shared_ptr<::Mesh> SharedMesh(const std::string& name, const std::function<void(MeshBuilder&)>& build) {
    if (Resources::Has<::Mesh>(name)) return Resources::Load<::Mesh>(name);
    MeshBuilder b;
    build(b);
    auto mesh = b.Build(name);
    Resources::Register<::Mesh>(name, mesh);
    return mesh;
}

GameObject* Part(const std::string& name, Transform* parent, const std::shared_ptr<::Mesh>& mesh,
                 const std::shared_ptr<Material>& material, const Vector3& localPosition,
                 const Quaternion& localRotation) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = localPosition;
    go->transform()->localRotation = localRotation;
    // Without a mesh the object is still created and placed, but draws nothing, so it can serve as
    // a pivot.
    if (mesh) {
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>()->material = material ? material : Painted();
    }
    return go;
}

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, so negative coordinates and large products are well
    // defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits run from 0 to 16777215, twice the divisor, so the result covers -1 to 1 with
    // both ends included.
    return static_cast<float>(h & 0xFFFFFF) / 8388607.5f - 1.0f;
}

float ValueNoise(float x, float y, int seed) {
    // Rounds down for negative input as well: -0.25 falls in cell -1 with fraction 0.75, where a
    // plain cast would give cell 0 and a negative fraction.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Eases the fraction so the slope is zero at cell borders and no creases show there; 0.25
    // becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
          d = Hash(ix + 1, iy + 1, seed);
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, fx), Mathf::LerpUnclamped(c, d, fx), fy);
}

void AddPineTiers(MeshBuilder& b, const Color& trunk, const Color (&greens)[3], int sides, int trunkSides,
                  bool trunkCaps, const Color* snow) {
    b.color = trunk;
    b.AddCylinder(Vector3::zero, 0.22f, 1.4f, trunkSides, trunkCaps);
    // The tiers overlap: they span 1.0 to 3.6, 2.3 to 4.5 and 3.5 to 5.4, and the trunk ends at
    // 1.4 inside the lowest.
    const float radius[3] = {1.9f, 1.5f, 1.05f}, height[3] = {2.6f, 2.2f, 1.9f}, base[3] = {1.0f, 2.3f, 3.5f};
    for (int i = 0; i < 3; ++i) {
        b.color = greens[i];
        b.AddCone(Vector3(0, base[i], 0), radius[i], height[i], sides);
        if (!snow) continue;
        b.color = *snow;
        // At 42 percent of the height the green cone has narrowed to 58 percent of its radius. The
        // snow starts there at 62 percent and ends slightly above the tip, so it lies just outside
        // the green surface.
        b.AddCone(Vector3(0, base[i] + height[i] * 0.42f, 0), radius[i] * 0.62f, height[i] * 0.62f, sides);
    }
}

}  // namespace ModelParts
