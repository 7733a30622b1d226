#pragma once
#include <cstdint>
#include <memory>

#include "platform/physics/Collider.h"

class Mesh;

// A triangle mesh, scaled by the transform's lossyScale. The shape is rebuilt when a new mesh is set or
// the mesh's version() changes (checked every step, or at once by SetMesh). An empty mesh has no shape.
// While disabled nothing is rebuilt. The convex flag is stored; the mesh always collides as triangles.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    // Builds the shape at once when the collider is in the world.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { SetMesh(std::move(mesh)); }
    bool convex() const { return convex_; }
    void SetConvex(bool on) { convex_ = on; }

    // Engine-internal: the mesh version the current shape was built from.
    uint64_t Internal_BuiltVersion() const { return builtVersion_; }
    void Internal_SetBuiltVersion(uint64_t v) { builtVersion_ = v; }

private:
    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
    uint64_t builtVersion_ = 0;
};
