// Track: the piece's mesh collider and the colliders of carts it must not touch. A cart's colliders are
// kept clear of the piece it rides and of both neighbours, so it crosses joints without catching on the
// next piece's rails.
#include "track/Track.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"

namespace TarWhistle::Track {

namespace {

// A collider that physics can pair with: enabled on an active object and, for a mesh collider, with a
// mesh that has triangles.
bool Usable(const Collider* c) {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (auto* mc = dynamic_cast<const MeshCollider*>(c))
        return mc->sharedMesh() && !mc->sharedMesh()->empty();
    return true;
}

}  // namespace

void Track::GenerateCollider() {
    MeshCollider* mc = GetComponent<MeshCollider>();
    if (!mc) mc = gameObject()->AddComponent<MeshCollider>();
    if (!mc->enabled()) return;
    mc->SetMesh(generatedMesh);
    RefreshIgnoredColliders();
}

void Track::IgnorePair(MeshCollider* mine, Collider* other, bool ignore) {
    if (!Usable(mine) || !Usable(other) || mine == other) return;
    Physics::IgnoreCollision(mine, other, ignore);
}

void Track::ApplyIgnores(bool ignore) {
    MeshCollider* mine = GetComponent<MeshCollider>();
    if (!Usable(mine)) return;
    auto apply = [&](const Track* from) {
        if (!from) return;
        for (const Ref<Collider>& c : from->ignoredColliders) IgnorePair(mine, c.get(), ignore);
    };
    apply(this);
    apply(NextTrack());
    apply(PrevTrack());
}

void Track::RefreshIgnoredColliders() {
    ApplyIgnores(true);
}

void Track::DisableIgnoredColliders() {
    ApplyIgnores(false);
}

void Track::IgnoreCollisionsWith(Collider* collider) {
    IgnoreCollisionsWith(std::vector<Collider*>{collider});
}

void Track::ResumeCollisionsWith(Collider* collider) {
    ResumeCollisionsWith(std::vector<Collider*>{collider});
}

void Track::IgnoreCollisionsWith(const std::vector<Collider*>& colliders) {
    MeshCollider* mine = GetComponent<MeshCollider>();
    bool any = false;
    for (Collider* collider : colliders) {
        if (!collider) continue;
        any = true;
        // Entering twice without leaving must not leave a second entry behind after one removal.
        if (std::find(ignoredColliders.begin(), ignoredColliders.end(), Ref<Collider>(collider)) ==
            ignoredColliders.end())
            ignoredColliders.emplace_back(collider);
        IgnorePair(mine, collider, true);
    }
    if (!any) return;
    if (Track* n = NextTrack()) n->RefreshIgnoredColliders();
    if (Track* p = PrevTrack()) p->RefreshIgnoredColliders();
}

void Track::ResumeCollisionsWith(const std::vector<Collider*>& colliders) {
    // The neighbours drop their ignores while the colliders are still listed here (so they are among
    // them), and take the rest back only once they are gone; re-applying them first would keep them ignored.
    Track* n = NextTrack();
    Track* p = PrevTrack();
    if (n) n->DisableIgnoredColliders();
    if (p) p->DisableIgnoredColliders();
    MeshCollider* mine = GetComponent<MeshCollider>();
    for (Collider* collider : colliders) {
        IgnorePair(mine, collider, false);
        std::erase_if(ignoredColliders, [collider](const Ref<Collider>& c) { return !c || c.get() == collider; });
    }
    if (n) n->RefreshIgnoredColliders();
    if (p) p->RefreshIgnoredColliders();
}

}  // namespace TarWhistle::Track
