#include "platform/physics/MeshCollider.h"

#include <utility>

#include "platform/physics/PhysicsWorld.h"

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (!Internal_Record()) return;  // disabled: built when enabled
    MarkShapeDirty();
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Sync();
}
