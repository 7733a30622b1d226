// Joint breaks, contact and trigger events, ignores and queries of the physics world.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/CallbackGuard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kTouchDistance = 0.005f;  // m; solid contacts closer than this count as touching
// A finite length keeps the end point and fraction * length finite: a fraction of 0.0002 on an
// endless ray gives 20 m. Nothing beyond 100 km is found.
constexpr float kFarRay = 1.0e5f;         // m; stands in for an endless ray

// Behaviours that hear about a collider's contacts: its object's, and its body's when that is a parent.
void Receivers(Collider* c, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    auto add = [&](GameObject* go) {
        // An inactive object adds no listeners, so its own behaviours miss an exit caused by its
        // deactivation, while the other side can still hear it.
        if (!go || !go->activeInHierarchy()) return;
        for (auto& comp : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()))
                if (b->isActiveAndEnabled()) out.emplace_back(b);
    };
    // The object comparison below keeps a behaviour from being listed twice when collider and body
    // share an object.
    add(c->gameObject());
    if (Rigidbody* rb = c->attachedRigidbody())
        if (rb->gameObject() != c->gameObject()) add(rb->gameObject());
}

// Reads the stored velocity because the solver has already changed the body's own by the time
// events go out, which would hide the speed of impact. A side without a record counts as standing
// still.
Vector3 BodyVelocity(const PhysicsBodyRecord* b) {
    return b ? b->preStepVelocity : Vector3::zero;
}
}  // namespace

// Maps a Bullet object back to a collider for contacts, rays and overlaps alike. The user index
// says which record type the user pointer holds, so it must be tested before either cast. Null
// comes back for a null object, an unknown tag or a body without children.
Collider* PhysicsWorld::Impl::ResolveCollider(const btCollisionObject* obj, int index,
                                              const btVector3& worldPoint) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderObject)
        return static_cast<const PhysicsColliderRecord*>(obj->getUserPointer())->collider;
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* body = static_cast<const PhysicsBodyRecord*>(obj->getUserPointer());
    const auto& ch = body->children;
    if (ch.empty()) return nullptr;
    // Returned before the index is looked at, since for a lone mesh child it may be a triangle
    // number.
    if (ch.size() == 1) return ch[0]->collider;
    // Compound: the index names the child, unless a mesh child overwrote it with a triangle index;
    // the child whose box holds the point settles it then.
    auto holds = [&](size_t i) {
        // childPoses runs parallel to children and is relative to the body, so the same i must be
        // used for both.
        btTransform pose =
            obj->getWorldTransform() * ToBt(body->childPoses[i].first, body->childPoses[i].second);
        btVector3 lo, hi;
        ch[i]->shape->getAabb(pose, lo, hi);
        // Contact points lie on the surface, where rounding or a small gap can put them just
        // outside the exact box; 5 cm of slack keeps the right child from being refused.
        const btVector3 pad(0.05f, 0.05f, 0.05f);
        lo -= pad;
        hi += pad;
        return worldPoint.x() >= lo.x() && worldPoint.y() >= lo.y() && worldPoint.z() >= lo.z() &&
               worldPoint.x() <= hi.x() && worldPoint.y() <= hi.y() && worldPoint.z() <= hi.z();
    };
    // Range alone proves nothing: triangle 1 of a mesh is also a valid child number in a compound
    // of two, so the box must agree. Triangle 57 in that compound fails the range test and goes to
    // the search below.
    if (index >= 0 && static_cast<size_t>(index) < ch.size() && holds(static_cast<size_t>(index)))
        return ch[static_cast<size_t>(index)]->collider;
    for (size_t i = 0; i < ch.size(); ++i)
        if (holds(i)) return ch[i]->collider;
    // No box held the point; the first child still ties the contact to the right body.
    return ch[0]->collider;
}

// ---------------------------------------------------------------------------------------------------

void PhysicsWorld::BreakJoints() {
    // Works in two passes, because OnJointBreak may create or destroy joints and so change
    // w.joints while it is being walked. The first pass only removes constraints and notes the
    // joints; the second runs callbacks.
    Impl& w = *impl_;
    // The force is copied along with the Ref so that every listener gets the limit that applied at
    // the break, even if an earlier one changes it.
    std::vector<std::pair<Ref<Joint>, float>> broken;
    for (auto& r : w.joints) {
        if (!r->constraint) continue;
        Joint* j = r->joint;
        if (std::isinf(j->breakForce()) && std::isinf(j->breakTorque())) continue;
        // Bullet reports feedback per constraint body. When the joint swaps its bodies, the owner
        // is body B and its load is in the B fields.
        const bool ownerIsA = !j->Internal_SwapBodies();
        btVector3 f = ownerIsA ? r->feedback.m_appliedForceBodyA : r->feedback.m_appliedForceBodyB;
        btVector3 t = ownerIsA ? r->feedback.m_appliedTorqueBodyA : r->feedback.m_appliedTorqueBodyB;
        // A load exactly at the limit holds. With limits of 500 N and 50 N·m, a load of 100 N and
        // 60 N·m breaks the joint on torque alone, yet listeners are still given 500.
        if (f.length() > j->breakForce() || t.length() > j->breakTorque()) {
            w.DestroyConstraint(*r);
            r->dirty = false;  // stays off until the component goes
            broken.emplace_back(j, j->breakForce());
        }
    }
    for (auto& entry : broken) {
        const Ref<Joint>& ref = entry.first;
        const float force = entry.second;
        Joint* j = ref.get();
        if (!j) continue;
        // Listeners are gathered before the first call, since a callback may add or remove
        // components and upset the walk over them.
        std::vector<Ref<Behaviour>> listeners;
        if (GameObject* go = j->gameObject())
            for (auto& comp : go->components())
                if (auto* b = dynamic_cast<Behaviour*>(comp.get()))
                    if (b->isActiveAndEnabled()) listeners.emplace_back(b);
        for (auto& l : listeners)
            if (Behaviour* b = l.get()) {
                GuardedCallback(b, "OnJointBreak", [&] { b->OnJointBreak(force); });
            }
        // A listener may already have destroyed the joint, so the Ref is read again.
        if (Joint* still = ref.get()) Object::DestroyImmediate(still);
    }
}

// Gathers this step's touching pairs, compares them with the previous call's pairs to get enter,
// stay and exit events, then runs the callbacks. No callback runs until both pair lists are
// settled. Since events come from the difference between calls, a skipped call would merge the
// changes of two steps.
void PhysicsWorld::DispatchContacts() {
    Impl& w = *impl_;
    w.current.clear();
    auto& index = w.pairIndex;
    index.Clear();
    const int numManifolds = w.dispatcher.getNumManifolds();
    for (int m = 0; m < numManifolds; ++m) {
        btPersistentManifold* man = w.dispatcher.getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, even with no contact in it.
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const bool trigger = w.IsTriggerObject(o0) || w.IsTriggerObject(o1);
        // The slack for solids keeps resting bodies from flickering between enter and exit. A gap
        // of 0.003 m counts for solids but not for triggers, which need real overlap.
        const float touch = trigger ? 0.0f : kTouchDistance;
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            if (pt.getDistance() >= touch) continue;
            Collider* c0 = w.ResolveCollider(o0, pt.m_index0, pt.getPositionWorldOnA());
            Collider* c1 = w.ResolveCollider(o1, pt.m_index1, pt.getPositionWorldOnB());
            if (!c0 || !c1 || c0 == c1) continue;
            Rigidbody* b0 = c0->attachedRigidbody();
            Rigidbody* b1 = c1->attachedRigidbody();
            if (!b0 && !b1) continue;
            if (b0 && b0 == b1) continue;  // a body's own parts
            // Ordering by instance ID makes the pair the same whichever way round Bullet reports
            // it. IDs 7 and 3 give a = 3, b = 7 and the key 0x0000000300000007.
            bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            // The cast to 32 bits comes before widening, so a negative ID cannot spread its sign
            // bits over the other half.
            uint64_t key = (uint64_t(uint32_t(a->GetInstanceID())) << 32) | uint32_t(b->GetInstanceID());
            // A new key is given the slot that the push_back below fills, so nothing may be added
            // to current in between. Two colliders that meet in several manifolds share one Pair.
            auto [place, fresh] = index.FindOrAdd(key, static_cast<uint32_t>(w.current.size()));
            if (fresh) {
                Impl::Pair p;
                p.idA = a->GetInstanceID();
                p.idB = b->GetInstanceID();
                p.a = a;
                p.b = b;
                p.trigger = a->isTrigger() || b->isTrigger();
                w.current.push_back(std::move(p));
            }
            Impl::Pair& p = w.current[place];
            // Further points are dropped; the pair counts as touching all the same.
            if (p.numPoints < 4) {
                // Bullet's normal points from body 1 towards body 0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                // After a swap, a is Bullet's body 1: its point is the one on B, and the normal is
                // turned round so that it still points from b towards a.
                Vector3 onA = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
                p.points[p.numPoints++] = {onA, swap ? -normal : normal, float(pt.getDistance())};
            }
        }
    }
    // The merge below needs both lists in the same order; previous was sorted here when it was
    // current. Slots handed out by the index no longer hold after this.
    std::sort(w.current.begin(), w.current.end());

    // Diff with the previous step.
    using Event = Impl::ContactEvent;
    std::vector<Event>& events = w.events;
    events.clear();
    size_t i = 0, k = 0;
    // Kinds are 0 for enter, 1 for stay and 2 for exit. An exit carries no points, because those
    // in the old pair are out of date.
    auto emit = [&](const Impl::Pair& p, int kind) {
        Event e{p.a, p.b, p.trigger, kind, {}, kind == 2 ? 0 : p.numPoints, static_cast<uint32_t>(events.size())};
        std::copy(p.points, p.points + e.numPoints, e.points);
        events.push_back(std::move(e));
    };
    // Walks both sorted lists at once. With pairs 1 and 3 now and 1 and 2 before, 1 is in both, 2
    // gives an exit and 3 an enter.
    while (i < w.current.size() || k < w.previous.size()) {
        if (k >= w.previous.size() || (i < w.current.size() && w.current[i] < w.previous[k])) {
            emit(w.current[i++], 0);
        } else if (i >= w.current.size() || w.previous[k] < w.current[i]) {
            emit(w.previous[k++], 2);
        } else {
            // A solid pair that goes on touching raises nothing; only triggers have a stay event.
            if (w.current[i].trigger) emit(w.current[i], 1);
            ++i, ++k;
        }
    }
    // Must come before the callbacks: IgnoreCollision called from one of them removes its pair
    // from previous, which has to be the new list by then. Swapping also keeps the storage of
    // both.
    std::swap(w.previous, w.current);
    w.current.clear();
    if (events.empty()) return;
    // Triggers first (enter, stay, exit), then collisions (enter, exit).
    // (A stable sort would ask for a scratch buffer each step; the order field makes a plain sort stable.)
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.trigger != y.trigger) return x.trigger;
        if (x.kind != y.kind) return x.kind < y.kind;
        return x.order < y.order;
    });

    std::vector<Ref<Behaviour>>& listeners = w.listeners;
    auto guarded = [](Behaviour* b, const char* what, auto&& fn) { GuardedCallback(b, what, fn); };
    for (Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            // Read again for each side, as a callback on the first side may destroy either
            // collider. An exit whose collider is already destroyed reaches neither side.
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            if (!self || !other) break;  // one of them died in an earlier callback
            Receivers(self, listeners);
            if (e.trigger) {
                for (auto& l : listeners) {
                    Behaviour* b = l.get();
                    // Fetched for each listener, because the one before may have destroyed the
                    // other collider.
                    Collider* o = side == 0 ? e.b.get() : e.a.get();
                    if (!b || !o) continue;
                    if (e.kind == 0)
                        guarded(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*o); });
                    else if (e.kind == 1)
                        guarded(b, "OnTriggerStay", [&] { b->OnTriggerStay(*o); });
                    else
                        guarded(b, "OnTriggerExit", [&] { b->OnTriggerExit(*o); });
                }
                continue;
            }
            // One Collision serves all events and is refilled for each side, so a listener must
            // copy whatever it wants to keep.
            Collision& col = w.collision;
            col.contacts.clear();
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
            // Names the body's object when there is one, so a listener sees the whole body;
            // collider still tells which part was hit.
            col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
            col.transform = col.gameObject ? col.gameObject->transform() : nullptr;
            Rigidbody* selfRb = self->attachedRigidbody();
            // Own velocity minus the other's, so the sides see opposite signs: a ball falling at
            // (0, -5, 0) onto a static floor gets that value, and the floor gets (0, 5, 0).
            col.relativeVelocity = BodyVelocity(selfRb ? selfRb->Internal_Record() : nullptr) -
                                   BodyVelocity(col.rigidbody ? col.rigidbody->Internal_Record() : nullptr);
            for (int p = 0; p < e.numPoints; ++p) {
                ContactPoint cp;
                cp.point = e.points[p].point;
                // The stored normal points towards a. Turning it for side 1 makes it point towards
                // the listener's own collider on both sides.
                cp.normal = side == 0 ? e.points[p].normal : -e.points[p].normal;
                cp.separation = e.points[p].separation;
                cp.thisCollider = self;
                cp.otherCollider = other;
                col.contacts.push_back(cp);
            }
            for (auto& l : listeners) {
                Behaviour* b = l.get();
                // The Collision holds a plain pointer to the other collider, so the remaining
                // listeners are passed over once that is gone.
                if (!b || !(side == 0 ? e.b.get() : e.a.get())) continue;
                if (e.kind == 0)
                    guarded(b, "OnCollisionEnter", [&] { b->OnCollisionEnter(col); });
                else
                    guarded(b, "OnCollisionExit", [&] { b->OnCollisionExit(col); });
            }
        }
    }
    events.clear();  // keeps its room for the next step
    // Pairs whose colliders died during the callbacks.
    std::erase_if(w.previous, [](const Impl::Pair& p) { return !p.a || !p.b; });
}

// ---------------------------------------------------------------------------------------------------
// Ignores

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        Log::Warning("IgnoreCollision: a collider is missing; nothing changes.");
        return;
    }
    if (a == b) return;
    // Colliders made since the last step may not have their shapes yet: bring shapes up to date then, but
    // leave the ignore set to be rebuilt once at the next full sync.
    if (!a->Internal_HasShape() || !b->Internal_HasShape()) {
        // Sync would rebuild the ignore set if the flag were up, so it is lowered for the call.
        // The OR afterwards restores it without losing a request raised inside Sync.
        const bool ignoresPending = impl_->ignoresDirty;
        impl_->ignoresDirty = false;
        Sync();
        impl_->ignoresDirty = impl_->ignoresDirty || ignoresPending;
    }
    // Tested again, as a disabled collider or an empty mesh has no shape even after the sync.
    if (!a->Internal_HasShape() || !b->Internal_HasShape()) {
        Log::Warning(
            "IgnoreCollision: both colliders must be enabled, active and have a shape; nothing changes.",
            a->Internal_HasShape() ? b : a);
        return;
    }
    // The lower address goes first, so (a, b) and (b, a) are one entry. GetIgnoreCollision must
    // order its pair in the same way.
    const Collider* x = a < b ? a : b;
    const Collider* y = a < b ? b : a;
    // Repeating a setting changes nothing and so costs no rebuild.
    bool changed = ignore ? impl_->ignored.insert({x, y}).second : impl_->ignored.erase({x, y}) > 0;
    if (changed) {
        // Applied at the next sync (before the next step or query): a cart changing pieces flips many
        // pairs in a row, and rebuilding the ignore set once is enough.
        impl_->ignoresDirty = true;
        // A pair that is now ignored ends quietly: no exit event follows.
        if (ignore) {
            // Pairs in previous are ordered by instance ID, not by address, so both ways round are
            // compared. remove_if keeps the rest in the sorted order the next merge relies on.
            auto it =
                std::remove_if(impl_->previous.begin(), impl_->previous.end(), [&](const Impl::Pair& p) {
                    return (p.a.get() == x && p.b.get() == y) || (p.a.get() == y && p.b.get() == x);
                });
            impl_->previous.erase(it, impl_->previous.end());
        }
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    // Answers from the set itself, so a change shows at once, even before the next sync applies
    // it.
    const Collider* x = a < b ? a : b;
    const Collider* y = a < b ? b : a;
    return impl_->ignored.count({x, y}) != 0;
}

// ---------------------------------------------------------------------------------------------------
// Queries

namespace {
// Collects ray hits in one of two modes. Closest mode shortens the ray at each hit, so Bullet can
// skip what lies farther; otherwise the ray keeps its full length and every hit is kept. Even in
// closest mode several hits can pile up, as objects are not visited by distance.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* obj;
        float fraction;
        btVector3 normal;
        int index;
    };
    bool closestOnly;
    bool hitTriggers;
    std::vector<Hit> hits;

    RayCollector(bool closest, bool triggers) : closestOnly(closest), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // This override does not call the base version, so collision groups do not filter queries;
        // only a zero mask does.
        if (proxy->m_collisionFilterMask == 0) return false;  // collisions switched off
        if (!hitTriggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet may give the normal in the object's own space; only the rotation is applied, as a
        // direction has no position.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Shapes without parts give no shape info; -1 makes ResolveCollider pass over the index
        // and go by the point.
        int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, float(r.m_hitFraction), n, idx});
        m_collisionObject = r.m_collisionObject;
        if (closestOnly) {
            // Both the field and the return value tell Bullet how far along the ray later hits
            // still matter.
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

// Turns a fraction of the segment into world values: 0.25 of a 20 m ray is 5 m. The collider may
// come out null, which the callers check.
RaycastHit MakeHit(const PhysicsWorld::Impl& w, const RayCollector::Hit& h, const btVector3& from,
                   const btVector3& to, const Ray& ray, float length) {
    RaycastHit hit;
    btVector3 point = from.lerp(to, h.fraction);
    hit.collider = w.ResolveCollider(h.obj, h.index, point);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    hit.transform = hit.collider ? hit.collider->transform() : nullptr;
    hit.point = FromBt(point);
    Vector3 n = FromBt(h.normal).normalized();
    // A triangle hit from behind has a normal pointing along the ray; it is turned to face the
    // origin side.
    if (Vector3::Dot(n, ray.direction) > 0.0f) n = -n;
    hit.normal = n;
    hit.distance = h.fraction * length;
    return hit;
}
}  // namespace

// Builds missing mesh trees just before a ray test, and leaves out meshes whose broadphase box the
// ray cannot reach, so distant meshes cost nothing yet.
void PhysicsWorld::Impl::EnsureTreesAlong(const btVector3& from, const btVector3& to) const {
    // The box round the whole segment is looser than the ray, so a diagonal ray may build a tree
    // it never touches, but none it crosses is passed over.
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    for (const auto& c : colliders) {
        if (!c->mesh || !c->shape) continue;
        const auto* shape = static_cast<const LazyBvhMeshShape*>(c->shape.get());
        if (shape->HasTree()) continue;
        // A body's child is reached through the body's compound, whose volume says nothing of the child.
        const auto* proxy = c->object && c->objectInWorld && !c->body
                                ? static_cast<const btDbvtProxy*>(c->object->getBroadphaseHandle())
                                : nullptr;
        // Without a usable proxy there is no box to judge by, so the tree is built anyway.
        if (proxy && proxy->leaf &&
            !TestAabbAgainstAabb2(lo, hi, proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()))
            continue;
        shape->EnsureTree();
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers) {
    // Brings pending changes into the world first, so the ray does not meet outdated shapes or
    // poses.
    Sync();
    // A negative distance becomes 0 and returns false below; infinity and NaN both become the far
    // ray.
    float length = std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : kFarRay;
    if (length <= 0.0f || ray.direction.sqrMagnitude() == 0.0f) return false;
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    RayCollector cb(true, hitTriggers);
    impl_->EnsureTreesAlong(from, to);
    impl_->world.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    auto best = std::min_element(cb.hits.begin(), cb.hits.end(),
                                 [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    RaycastHit h = MakeHit(*impl_, *best, from, to, ray, length);
    // The caller's hit is written only on success, so it keeps its old contents when this returns
    // false.
    if (!h.collider) return false;
    hit = h;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, bool hitTriggers) {
    Sync();
    std::vector<RaycastHit> out;
    float length = std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : kFarRay;
    if (length <= 0.0f || ray.direction.sqrMagnitude() == 0.0f) return out;
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    RayCollector cb(false, hitTriggers);
    impl_->EnsureTreesAlong(from, to);
    impl_->world.rayTest(from, to, cb);
    // Sorting before the duplicate check makes the kept hit the nearest: a mesh crossed at 2 m and
    // 5 m is listed once, at 2 m.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    for (auto& h : cb.hits) {
        RaycastHit rh = MakeHit(*impl_, h, from, to, ray, length);
        if (!rh.collider) continue;
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RaycastHit& o) { return o.collider == rh.collider; });
        if (!seen) out.push_back(rh);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, bool hitTriggers) {
    Sync();
    std::vector<Collider*> out;
    // Written as a negation so that NaN is refused along with negative values. A radius of 0
    // passes and is tested as a sphere of 0.1 mm.
    if (!(radius >= 0.0f)) return out;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Collector : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld::Impl* w;
        const btCollisionObject* probe;
        bool triggers;
        std::vector<Collider*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (proxy->m_collisionFilterMask == 0) return false;
            return triggers || !(obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // A positive distance is a gap: Bullet can report points that are near but not
            // touching.
            if (cp.getDistance() > 0.0f) return 0;
            // The probe may be on either side, so object, index and point must all be taken from
            // the opposite one.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* obj = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            int idx = firstIsProbe ? i1 : i0;
            Collider* c = w->ResolveCollider(
                obj, idx, firstIsProbe ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
            // One collider can give many contact points, yet it is listed once.
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.w = impl_.get();
    cb.probe = &probe;
    cb.triggers = hitTriggers;
    cb.out = &out;
    impl_->world.contactTest(&probe, cb);
    // Ordering by instance ID makes the result independent of the order in which Bullet reports
    // contacts.
    std::sort(out.begin(), out.end(),
              [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    return out;
}
