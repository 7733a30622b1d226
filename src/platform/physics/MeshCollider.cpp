/*
 * Stores a collider's mesh and, when the collider has a world record, syncs its new shape before
 * returning.
 */
#include "platform/physics/MeshCollider.h"

#include <utility>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (!Internal_Record()) return;  // disabled: built when enabled
    MarkShapeDirty();
    Internal_Record()->world->Sync();
}
