/*
 * Puts a mesh renderer on the list of each Renderer module while it is enabled and takes it off
 * when disabled or destroyed; also flags whole hierarchies as static.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace {
void LeaveEveryRenderer(MeshRenderer* self, int registrations) {
    // A count of zero skips the engine lookup and module walk.
    if (registrations <= 0) return;
    if (Engine* e = Engine::Current()) e->ForEachModule<Renderer>([self](Renderer& r) { r.Unregister(self); });
}
}  // namespace

MeshRenderer::~MeshRenderer() { LeaveEveryRenderer(this, registrations_); }

void MeshRenderer::OnEnable() {
    if (Engine* e = Engine::Current()) e->ForEachModule<Renderer>([this](Renderer& r) { r.Register(this); });
}

void MeshRenderer::OnDisable() { LeaveEveryRenderer(this, registrations_); }

void MarkStatic(GameObject* root) {
    if (!root) return;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) r->isStatic = true;
}
