#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

// Holds the mesh an object draws (MeshRenderer) or collides with (MeshCollider).
class MeshFilter final : public Behaviour {
public:
    MeshFilter() { SetCallbacks(0); }
    std::shared_ptr<Mesh> mesh;
};
