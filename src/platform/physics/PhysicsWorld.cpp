/*
 * Mirrors the game's bodies, colliders and joints into a Bullet world and carries poses both ways
 * around each fixed step. Enabling, disabling or changing a component creates or frees a record
 * and raises dirty flags; the costly work waits for Sync, which settles attachment, shapes, body
 * shapes, ignored pairs and joints in that order because each stage reads the results of the one
 * before. FixedStep then runs Sync, pushes transforms moved by game code into Bullet, steps once
 * and writes the simulated poses back. Records own the Bullet objects, while Bullet and the
 * components hold raw pointers to them, so constraints and ignores must be undone before the
 * objects they name are freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr float kJointErp = 0.8f;      // how hard joints pull back each step

// Compound child pairs the world was told to ignore one by one (only when some, not all, of two
// objects' collider pairs are ignored). Bullet offers this hook only as a global.
PhysicsWorld::Impl* gPartialIgnoreWorld = nullptr;

// Returns true when the two child shapes may collide. BuildShape stores the collider record in
// each shape's user pointer; a shape without one cannot be looked up and is let through. The two
// colliders are put in address order because the ignored set is keyed with the lower pointer
// first.
bool CompoundChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    if (!gPartialIgnoreWorld) return true;
    auto* r0 = static_cast<PhysicsColliderRecord*>(s0->getUserPointer());
    auto* r1 = static_cast<PhysicsColliderRecord*>(s1->getUserPointer());
    if (!r0 || !r1) return true;
    const Collider* a = r0->collider;
    const Collider* b = r1->collider;
    if (b < a) std::swap(a, b);
    return gPartialIgnoreWorld->ignored.count({a, b}) == 0;
}

// Exact comparison, with no tolerance, so even the smallest change of pose or scale counts as a
// move. A NaN component never equals itself and therefore reads as changed each time.
bool SameBits(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Vector3 AbsScale(const Vector3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Nearest live body on the collider's object or its parents.
Rigidbody* FindAttachBody(const Collider* c) {
    // The walk starts at the collider's own object, so the closest body wins. A Rigidbody without
    // a record, such as a disabled one, is passed over and the search goes on to its siblings and
    // then to the parents.
    for (Transform* t = c->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->Internal_Record()) return rb;
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------

void StepWorld::saveKinematicState(btScalar timeStep) {
    // Every object, as the stock step does: a massless kinematic body is not among the moving bodies.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        // The upcast gives null for plain collision objects, which is what standalone colliders
        // are.
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        const auto* rec = body->getUserIndex() == kBodyObject ? static_cast<PhysicsBodyRecord*>(body->getUserPointer())
                                                              : nullptr;
        // With a pending move target, Bullet's own routine reads the new pose from the motion
        // state and derives the velocity from the distance covered. Objects that are not ours and
        // zero time steps take the same path.
        if (!rec || rec->hasMovePosition || rec->hasMoveRotation || timeStep == btScalar(0)) {
            body->saveKinematicState(timeStep);
            continue;
        }
        // Without a target the body is at rest: the interpolation pose is set to the current one
        // and the velocities are cleared. Otherwise the velocity of the last swept move would
        // linger and keep pushing whatever touches the body.
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
}

PhysicsWorld::Impl::Impl() {
    world.setGravity(ToBt(gravity));
    // The default solver iteration count; SyncJoint can override it for a single joint.
    world.getSolverInfo().m_numIterations = 10;
    // Pairs are found once per step, tree against tree, instead of each moved proxy descending both trees
    // as it moves: a train carries dozens of small bodies (riders, seats) that all move every step.
    broadphase.m_deferedcollide = true;
}

// Teardown goes from dependents to what they depend on: constraints refer to bodies, and applied
// ignores refer to collision objects, so both go first. Objects then leave the world while their
// records still own them. Last, the components' record pointers are cleared, so a component that
// outlives the world is not left pointing at a freed record.
PhysicsWorld::Impl::~Impl() {
    if (gPartialIgnoreWorld == this) {
        gPartialIgnoreWorld = nullptr;
        gCompoundChildShapePairCallback = nullptr;
    }
    for (auto& j : joints) DestroyConstraint(*j);
    for (auto& [a, b] : appliedIgnores) a->setIgnoreCollisionCheck(b, false);
    appliedIgnores.clear();
    for (auto& c : colliders)
        if (c->object && c->objectInWorld) world.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
        if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& j : joints) j->joint->Internal_SetRecord(nullptr);
    for (auto& c : colliders) c->collider->Internal_SetRecord(nullptr);
    for (auto& b : bodies) b->rb->Internal_SetRecord(nullptr);
}

// Null for a null pointer and also for a body that has no record, so callers can treat "none" and
// "not in the world yet" alike.
PhysicsBodyRecord* PhysicsWorld::Impl::FindBody(const Rigidbody* rb) const {
    return rb ? rb->Internal_Record() : nullptr;
}
PhysicsColliderRecord* PhysicsWorld::Impl::FindCollider(const Collider* c) const {
    return c ? c->Internal_Record() : nullptr;
}

// The offset already has the collider's scale baked in by BuildShape, so only rotation and
// translation are applied here. With no rotation, a collider at (5,0,0) with offset (0,1,0) has
// its shape at (5,1,0).
btTransform PhysicsWorld::Impl::ColliderShapeWorld(const PhysicsColliderRecord& r) const {
    Transform* t = r.collider->transform();
    Quaternion rot = t->rotation();
    return ToBt(t->position() + rot * r.shapeOffset, rot);
}

// The user index must be tested before the cast, because a body's user pointer leads to a
// different record type. Body objects therefore answer false; triggers always have an object of
// their own.
bool PhysicsWorld::Impl::IsTriggerObject(const btCollisionObject* obj) const {
    return obj->getUserIndex() == kColliderObject &&
           static_cast<const PhysicsColliderRecord*>(obj->getUserPointer())->collider->isTrigger();
}

// ---------------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Impl::AddBodyToWorld(PhysicsBodyRecord& r) {
    // Makes a second call harmless, so the body is not registered twice.
    if (r.inWorld) return;
    const Rigidbody& rb = *r.rb;
    // Group and mask are fixed at the moment of adding. A change of the kinematic flag, collision
    // switch or empty shape takes effect only after the body is removed and added again, which is
    // why the callers do that round trip.
    int group = rb.isKinematic() ? PhysicsGroups::kKinematic : PhysicsGroups::kDynamic;
    int mask = rb.isKinematic() ? PhysicsGroups::kKinematicMask : PhysicsGroups::kDynamicMask;
    // A body with no solid collider has nothing to touch; keeping it out of every pair spares the
    // broadphase the guides that ride inside each cart.
    if (!rb.detectCollisions() || r.body->getCollisionShape() == &emptyShape) mask = 0;
    world.addRigidBody(r.body.get(), group, mask);
    r.inWorld = true;
    // The world stamps its own gravity on add; per-body gravity is ours to manage.
    r.body->setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(PhysicsBodyRecord& r) {
    if (!r.inWorld) return;
    world.removeRigidBody(r.body.get());
    r.inWorld = false;
}

// Depends on the body's current shape and child list, so it has to run again after either of them
// changes, as RebuildBodyShape does.
void PhysicsWorld::Impl::UpdateMassProps(PhysicsBodyRecord& r) {
    btRigidBody& body = *r.body;
    if (r.rb->isKinematic()) {
        // A kinematic body with mass upsets the joints attached to it.
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Bullet treats zero mass as immovable, so a dynamic body is given at least a tiny mass.
        float m = std::max(r.rb->mass(), 1e-7f);
        btVector3 inertia(m / 6.0f, m / 6.0f, m / 6.0f);  // unit cube when there is no shape
        const btCollisionShape* shape = body.getCollisionShape();
        // A body with no solid children keeps the unit cube inertia set above instead of asking
        // the empty shape for one.
        if (!r.children.empty() && shape) {
            if (shape->isConvex() || shape->isCompound()) {
                shape->calculateLocalInertia(m, inertia);
            } else {
                btVector3 lo, hi;
                shape->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 e = hi - lo;
                // Solid box formula over the shape's bounds. For a mass of 12 and extents (2,1,1),
                // m/12 is 1 and the inertia is (1+1, 4+1, 4+1) = (2,5,5).
                inertia = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                                    e.x() * e.x() + e.y() * e.y()) *
                          (m / 12.0f);
            }
        }
        body.setMassProps(m, inertia);
    }
    // setMassProps changes only the local inertia; the world-space tensor the solver uses has to
    // be recomputed from it and the body's orientation.
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsBodyRecord& r) {
    const Rigidbody& rb = *r.rb;
    btRigidBody& body = *r.body;
    // Bullet scales velocity by (1 - damping)^dt, so a damping of 1 - exp(-k) yields a decay of
    // exp(-k * dt) whatever the step length. For k = 1 the damping is about 0.632, and after half
    // a second about 0.607 of the speed is left. Negative drag becomes zero.
    auto toDamping = [](float k) { return k >= 0.0f ? 1.0f - std::exp(-k) : 0.0f; };
    body.setDamping(toDamping(rb.drag()), toDamping(rb.angularDrag()));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    // The flag makes the world leave this body's gravity alone, so switching gravity off for one
    // body survives a change of the world's gravity.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
    RigidbodyConstraints c = rb.constraints();
    // Bullet multiplies velocity changes by these factors per world axis: 0 locks a frozen axis
    // and 1 leaves it free.
    auto on = [&](RigidbodyConstraints f) { return HasFlag(c, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(on(RigidbodyConstraints::FreezePositionX),
                                   on(RigidbodyConstraints::FreezePositionY),
                                   on(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(on(RigidbodyConstraints::FreezeRotationX),
                                    on(RigidbodyConstraints::FreezeRotationY),
                                    on(RigidbodyConstraints::FreezeRotationZ)));
    int flags = body.getCollisionFlags();
    if (rb.isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must not fall asleep, since saveKinematicState skips sleeping bodies
        // and a move target would then have no effect.
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet ignores an ordinary state change on a body marked DISABLE_DEACTIVATION, so a body
        // that was kinematic needs the forced call before it can sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // Comes after gravity and the collision flags: setMassProps turns the gravity acceleration
    // into a force for the new mass, and sets or clears Bullet's static flag depending on whether
    // the mass is zero.
    UpdateMassProps(r);
}

// Gathers the solid colliders attached to the body and gives it one shape made of them. The
// collider shapes must already be built, since they are used by pointer and stay owned by the
// collider records.
void PhysicsWorld::Impl::RebuildBodyShape(PhysicsBodyRecord& r) {
    r.shapeDirty = false;
    for (auto& c : colliders)
        if (c->childIndex >= 0 &&
            (c->body == &r || std::find(r.children.begin(), r.children.end(), c.get()) != r.children.end()))
            c->childIndex = -1;
    r.children.clear();
    r.childPoses.clear();
    // Triggers are left out because they live as separate objects, and colliders without a shape,
    // such as those with an empty mesh, have nothing to add.
    for (auto& c : colliders)
        if (c->body == &r && !c->collider->isTrigger() && c->shape) r.children.push_back(c.get());
    Transform* bt = r.rb->transform();
    const Vector3 bodyPos = bt->position();
    // Child poses are expressed in the body's frame, without its scale, because scale is already
    // in the shapes. For an unrotated body at (10,0,0), a child shape at (12,1,0) gets the local
    // position (2,1,0).
    const Quaternion bodyInv = Quaternion::Inverse(bt->rotation());
    for (size_t i = 0; i < r.children.size(); ++i) {
        PhysicsColliderRecord& c = *r.children[i];
        // The index matches the position in children, childPoses and the compound alike, so the
        // three must be filled in the same order.
        c.childIndex = static_cast<int>(i);
        Transform* ct = c.collider->transform();
        Quaternion crot = ct->rotation();
        Vector3 cpos = ct->position() + crot * c.shapeOffset;
        r.childPoses.emplace_back(bodyInv * (cpos - bodyPos), bodyInv * crot);
    }
    btCollisionShape* shape = &emptyShape;
    std::unique_ptr<btCompoundShape> compound;
    // A single convex child that sits exactly on the body, within a millionth of a unit, can be
    // the body's shape directly and saves the compound layer. An offset, a rotation or a
    // non-convex shape needs the compound to carry the child's pose.
    if (r.children.size() == 1 && r.childPoses[0].first.sqrMagnitude() < 1e-12f &&
        Quaternion::Dot(r.childPoses[0].second, Quaternion::identity) > 1.0f - 1e-7f &&
        r.children[0]->shape->isConvex()) {
        shape = r.children[0]->shape.get();
    } else if (!r.children.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.children.size()));
        for (size_t i = 0; i < r.children.size(); ++i)
            compound->addChildShape(ToBt(r.childPoses[i].first, r.childPoses[i].second),
                                    r.children[i]->shape.get());
        shape = compound.get();
    }
    // The body is taken out while its shape is swapped. Adding it back also picks the mask again,
    // which matters when the body goes from the empty shape to a real one or the other way round.
    const bool wasIn = r.inWorld;
    RemoveBodyFromWorld(r);
    r.body->setCollisionShape(shape);
    // Kept alive for now instead of being freed; Sync and Internal_ColliderDisabled empty the list
    // when they have finished rebuilding.
    if (r.compound) retiredCompounds.push_back(std::move(r.compound));
    r.compound = std::move(compound);
    UpdateMassProps(r);
    if (wasIn) AddBodyToWorld(r);
    // Whether an ignore covers whole bodies depends on which colliders each body holds, and that
    // may just have changed.
    ignoresDirty = true;
}

// Safe to call without a constraint, in which case the dirty flag is left as it was. After a
// removal the joint is marked dirty so a later SyncJoint can build it anew, but raising
// anyJointDirty is up to the caller.
void PhysicsWorld::Impl::DestroyConstraint(PhysicsJointRecord& r) {
    if (!r.constraint) return;
    world.removeConstraint(r.constraint.get());
    r.constraint.reset();
    r.a = r.b = nullptr;
    r.dirty = true;
}

// Has to run before the body is freed, because a constraint holds references to both of its Bullet
// bodies. The joints themselves stay registered and wait for a body to return.
void PhysicsWorld::Impl::DropJointsOf(PhysicsBodyRecord& body) {
    for (auto& j : joints)
        if (j->constraint && (j->a == &body || j->b == &body)) DestroyConstraint(*j);
    anyJointDirty = true;
}

// ---------------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::Impl::BuildShape(PhysicsColliderRecord& r) {
    // Builds the Bullet shape from the collider's settings with the world scale baked in, and
    // leaves the shape null if there is nothing to collide with. The body or object that uses the
    // shape is not updated here; the caller must do that afterwards.
    r.shapeDirty = false;
    Collider* c = r.collider;
    Transform* t = c->transform();
    const Vector3 scale = t->lossyScale();
    const Vector3 abs = AbsScale(scale);
    // Sync compares the transform's scale with this value to notice when the shape has to be
    // rebuilt.
    r.builtScale = scale;
    // Bodies, compounds and standalone objects may still point at the old shape, and a mesh shape
    // at its triangle data, so both are parked until Sync has handed out the replacements.
    if (r.shape) retiredShapes.push_back(std::move(r.shape));
    if (r.meshData) retiredMeshes.push_back(std::move(r.meshData));
    r.shapeOffset = Vector3::zero;

    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // Sizes use the absolute scale, since a negative half extent is meaningless. Size (2,1,0)
        // with scale (1,-3,1) gives half extents (1, 1.5, 0.0001), the last raised to the minimum
        // so a flat box keeps some thickness.
        Vector3 half = Vector3::Scale(box->size(), abs) * 0.5f;
        half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        float minHalf = std::min({half.x, half.y, half.z});
        // The margin shrinks with thin boxes: a smallest half extent of 0.1 gets 0.02, while 0.2
        // or more gets the full 0.04. Bullet keeps the margin inside the box, so the outer size
        // does not change.
        shape->setMargin(std::min(0.04f, 0.2f * minHalf));
        // The centre uses the signed scale, so a mirrored object has its shape on the mirrored
        // side. The same holds for the sphere and capsule below.
        r.shapeOffset = Vector3::Scale(box->center(), scale);
        r.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot stretch unevenly, so the largest axis decides. Radius 0.5 under scale
        // (1,2,3) becomes 1.5.
        float s = std::max({abs.x, abs.y, abs.z});
        r.shape = std::make_unique<btSphereShape>(std::max(1e-4f, sphere->radius() * s));
        r.shapeOffset = Vector3::Scale(sphere->center(), scale);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
        // 0, 1 and 2 stand for the x, y and z axis; values outside that range are pulled to the
        // nearest one, which also keeps the scale lookup in bounds.
        int axis = std::clamp(capsule->direction(), 0, 2);
        float along = abs[axis];
        // The radius follows the larger of the two scales across the capsule's axis.
        float across = axis == 0   ? std::max(abs.y, abs.z)
                       : axis == 1 ? std::max(abs.x, abs.z)
                                   : std::max(abs.x, abs.y);
        float radius = std::max(1e-4f, capsule->radius() * across);
        // The collider's height includes both round caps, while Bullet expects only the straight
        // part between them. Radius 0.5 and height 2 along y under scale (1,2,1) give 4 - 1 = 3.
        // If the caps alone are taller than the height, the length is zero and the capsule is a
        // sphere.
        float cylinder = std::max(0.0f, capsule->height() * along - 2.0f * radius);
        if (axis == 0)
            r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1)
            r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else
            r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        r.shapeOffset = Vector3::Scale(capsule->center(), scale);
    } else if (auto* meshCol = dynamic_cast<MeshCollider*>(c)) {
        const Mesh* mesh = meshCol->sharedMesh().get();
        // Recorded even when no shape results. Otherwise Sync would see a version mismatch every
        // time and rebuild without end.
        meshCol->Internal_SetBuiltVersion(mesh ? mesh->version() : 0);
        if (mesh && !mesh->empty()) {
            const auto& v = mesh->vertices();
            const auto& tris = mesh->triangles();
            auto data = std::make_unique<btTriangleMesh>(true, false);
            data->preallocateVertices(static_cast<int>(v.size()));
            data->preallocateIndices(static_cast<int>(tris.size()));
            // Passing false turns off the merging of equal vertices, so each vertex keeps its
            // original index and the mesh's triangle indices can be used unchanged.
            for (const Vector3& p : v) data->findOrAddVertex(ToBt(Vector3::Scale(p, scale)), false);
            int added = 0;
            // Starts inverted so the first vertex sets both ends. Only vertices used by an
            // accepted triangle count, so stray ones do not inflate the bounds.
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
            // Leftover indices that do not make a full triangle are ignored: seven indices give
            // two triangles.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                uint32_t a = tris[i], b = tris[i + 1], d = tris[i + 2];
                // An index past the vertex list would make Bullet read outside the buffer, so the
                // whole triangle is dropped.
                if (a >= v.size() || b >= v.size() || d >= v.size()) continue;
                data->addTriangleIndices(static_cast<int>(a), static_cast<int>(b), static_cast<int>(d));
                for (uint32_t k : {a, b, d}) {
                    const btVector3 p = ToBt(Vector3::Scale(v[k], scale));
                    lo.setMin(p);
                    hi.setMax(p);
                }
                ++added;
            }
            if (added > 0) {
                // The bounds of the triangles, handed over so the shape does not find them with six
                // support searches over every triangle.
                data->setPremadeAabb(lo, hi);
                r.shape = std::make_unique<LazyBvhMeshShape>(data.get());
                // The shape only points at the triangle data, so the record has to keep the data
                // for as long as the shape lives.
                r.meshData = std::move(data);
            } else {
                Log::Warning("Mesh collider's mesh has no valid triangles; it has no shape.", c);
            }
        }
    }
    // Leads from a shape back to its collider, which CompoundChildPairFilter relies on.
    if (r.shape) r.shape->setUserPointer(&r);
}

void PhysicsWorld::Impl::RemoveStandalone(PhysicsColliderRecord& r) {
    if (!r.object) return;
    // The applied ignores hold raw pointers to this object, so they are cleared before it is
    // freed.
    UnapplyIgnoresOf(r.object.get());
    if (r.objectInWorld) world.removeCollisionObject(r.object.get());
    r.objectInWorld = false;
    r.object.reset();
    r.posed = false;
}

// Gives a collider its own static object in the world. This serves solid colliders without a body
// and all triggers, including those that ride on a body. With no shape, any existing object is
// removed instead.
void PhysicsWorld::Impl::AddStandalone(PhysicsColliderRecord& r) {
    if (!r.shape) {
        RemoveStandalone(r);
        return;
    }
    if (!r.object) {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setUserPointer(&r);
        r.object->setUserIndex(kColliderObject);
    }
    // The object is taken out and added again even if it was present, because its shape, group and
    // mask may all have changed.
    if (r.objectInWorld) {
        world.removeCollisionObject(r.object.get());
        r.objectInWorld = false;
    }
    const bool trigger = r.collider->isTrigger();
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still detected, but the solver does not push anything apart.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    r.object->setCollisionShape(r.shape.get());
    btTransform pose = ColliderShapeWorld(r);
    r.object->setWorldTransform(pose);
    Transform* t = r.collider->transform();
    // The plain transform pose is remembered, without the shape offset, because that is what
    // PushPoses compares against to find moved colliders.
    r.lastPosition = t->position();
    r.lastRotation = t->rotation();
    r.posed = true;
    int group, mask;
    if (!trigger) {
        group = PhysicsGroups::kStatic, mask = PhysicsGroups::kStaticMask;
    } else if (r.body) {
        group = PhysicsGroups::kBodyTrigger, mask = PhysicsGroups::kBodyTriggerMask;
    } else {
        group = PhysicsGroups::kStaticTrigger, mask = PhysicsGroups::kStaticTriggerMask;
    }
    // Triggers on a body obey the body's collision switch: an empty mask keeps them out of pairs.
    // Internal_BodySettingsChanged marks them dirty so this gets evaluated again.
    if (r.body && !r.body->rb->detectCollisions()) mask = 0;
    world.addCollisionObject(r.object.get(), group, mask);
    r.objectInWorld = true;
    ignoresDirty = true;
}

void PhysicsWorld::Impl::PurgePairs(const Collider* c) {
    // Besides pairs naming this collider, those where either side no longer resolves to a collider
    // are swept out too.
    auto dead = [c](const Pair& p) { return p.a.get() == c || p.b.get() == c || !p.a || !p.b; };
    std::erase_if(previous, dead);
}

// ---------------------------------------------------------------------------------------------------
// Ignored pairs

void PhysicsWorld::Impl::UnapplyIgnoresOf(const btCollisionObject* obj) {
    for (auto it = appliedIgnores.begin(); it != appliedIgnores.end();) {
        if (it->first == obj || it->second == obj) {
            // The ignore was set on the first object only, so it has to be cleared in the same
            // direction, while both objects still exist.
            it->first->setIgnoreCollisionCheck(it->second, false);
            it = appliedIgnores.erase(it);
        } else {
            ++it;
        }
    }
}

// Turns the set of ignored collider pairs into what Bullet can apply. Everything applied earlier
// is undone and worked out afresh. Where all collider pairs between two objects are ignored, the
// objects ignore each other outright; where only some are, the global child filter decides pair by
// pair.
void PhysicsWorld::Impl::RefreshIgnores() {
    ignoresDirty = false;
    for (auto& [a, b] : appliedIgnores) a->setIgnoreCollisionCheck(b, false);
    appliedIgnores.clear();
    partialIgnores = false;
    if (ignored.empty()) {
        // The hook is shared by the whole process, so it is released only if this world is the one
        // that installed it.
        if (gPartialIgnoreWorld == this) {
            gPartialIgnoreWorld = nullptr;
            gCompoundChildShapePairCallback = nullptr;
        }
        return;
    }
    // A solid collider on a body is represented by the body's object, while a trigger or bodiless
    // collider has its own. This can be null when the collider has no shape.
    auto objectOf = [](const PhysicsColliderRecord* r) -> btCollisionObject* {
        if (r->body && !r->collider->isTrigger()) return r->body->body.get();
        return r->object.get();
    };
    auto membersOf = [](const PhysicsColliderRecord* r) -> std::vector<const Collider*> {
        if (r->body && !r->collider->isTrigger()) {
            std::vector<const Collider*> out;
            for (auto* ch : r->body->children) out.push_back(ch->collider);
            return out;
        }
        return {r->collider};
    };
    std::set<std::pair<btCollisionObject*, btCollisionObject*>> done;
    for (auto& [ca, cb] : ignored) {
        PhysicsColliderRecord* ra = ca->Internal_Record();
        PhysicsColliderRecord* rb = cb->Internal_Record();
        if (!ra || !rb) continue;
        btCollisionObject* oa = objectOf(ra);
        btCollisionObject* ob = objectOf(rb);
        // Two colliders on the same body share one object, which does not collide with itself, so
        // there is nothing to ignore.
        if (!oa || !ob || oa == ob) continue;
        auto key = oa < ob ? std::make_pair(oa, ob) : std::make_pair(ob, oa);
        // Several ignored collider pairs can lead to the same two objects; the check below covers
        // all their members at once, so it runs only for the first.
        if (!done.insert(key).second) continue;
        // For a body with two colliders against a floor with one, both pairs must be in the set.
        // If only one is, the objects must keep colliding so the other collider still rests on the
        // floor.
        bool all = true;
        for (const Collider* x : membersOf(ra))
            for (const Collider* y : membersOf(rb)) {
                auto k = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
                if (!ignored.count(k)) all = false;
            }
        if (all) {
            oa->setIgnoreCollisionCheck(ob, true);
            appliedIgnores.emplace_back(oa, ob);
        } else {
            partialIgnores = true;
        }
        // Points already cached for the pair would otherwise outlive the ignore.
        if (oa->getBroadphaseHandle() && ob->getBroadphaseHandle()) {
            btOverlappingPairCache* cache = world.getPairCache();
            if (btBroadphasePair* p = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
                cache->cleanOverlappingPair(*p, &dispatcher);
        }
    }
    if (partialIgnores) {
        gPartialIgnoreWorld = this;
        gCompoundChildShapePairCallback = &CompoundChildPairFilter;
    } else if (gPartialIgnoreWorld == this) {
        gPartialIgnoreWorld = nullptr;
        gCompoundChildShapePairCallback = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::Impl::SyncJoint(PhysicsJointRecord& r) {
    // Brings the constraint in line with the joint's settings, reusing the existing one where
    // possible. Returning early leaves the joint dirty, so Sync tries again until the bodies it
    // needs are present.
    Joint* j = r.joint;
    Rigidbody* ownerRb = j->GetComponent<Rigidbody>();
    PhysicsBodyRecord* owner = FindBody(ownerRb);
    if (!owner) {
        DestroyConstraint(r);
        return;
    }
    // The rest pose was taken against a connected body that is now gone, so the joint gets to
    // update it before the frames are computed from it.
    if (!j->connectedBody() && j->Internal_RestPose().connected) j->Internal_RecaptureAfterLoss();
    Rigidbody* conn = j->connectedBody();
    PhysicsBodyRecord* connRec = nullptr;
    // A joint connected to its own body is treated like one with no connected body, and is held to
    // the world.
    if (conn && conn != ownerRb) {
        connRec = FindBody(conn);
        if (!connRec) {  // waits until the connected body is in the world
            DestroyConstraint(r);
            return;
        }
    }
    const Joint::RestPose& rest = j->Internal_RestPose();
    const Quaternion basis = j->Internal_LocalFrame();
    const Vector3 ownerAnchor = Vector3::Scale(j->anchor(), rest.ownerScale);
    // Without a connected body the anchor is left unscaled: Bullet's fixed body sits at the
    // origin, so its local space is world space.
    const Vector3 connAnchor =
        connRec ? Vector3::Scale(j->connectedAnchor(), rest.connectedScale) : j->connectedAnchor();
    // The owner's rest rotation as seen from the connected body. With it both joint frames line up
    // in the rest pose, so angles are measured from there. For turns about one axis, an owner at
    // 90 degrees and a connected body at 30 give 60.
    const Quaternion relRot = Quaternion::Inverse(rest.connectedRotation) * rest.ownerRotation;
    btTransform ownerFrame = ToBt(ownerAnchor, basis);
    btTransform connFrame = ToBt(connAnchor, relRot * basis);
    // Some joints want the bodies in the opposite order. The frames must be swapped along with
    // them, since each belongs to one body.
    const bool swap = j->Internal_SwapBodies();
    PhysicsBodyRecord* A = swap ? connRec : owner;
    PhysicsBodyRecord* B = swap ? owner : connRec;
    const btTransform& fa = swap ? connFrame : ownerFrame;
    const btTransform& fb = swap ? ownerFrame : connFrame;

    // If bodies and collision setting are unchanged, moving the frames is enough. The collision
    // setting is passed when the constraint is added, so a change to it needs a new constraint.
    if (r.constraint && r.a == A && r.b == B && r.collideConnected == j->enableCollision()) {
        r.constraint->setFrames(fa, fb);
    } else {
        DestroyConstraint(r);
        btRigidBody& ra = A ? *A->body : btTypedConstraint::getFixedBody();
        btRigidBody& rb = B ? *B->body : btTypedConstraint::getFixedBody();
        r.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, fa, fb, RO_XYZ);
        r.constraint->setJointFeedback(&r.feedback);
        // A new constraint knows none of the limits stored in the record, so they must be sent
        // even if the values are the same.
        r.limitsSet = false;
        r.a = A;
        r.b = B;
        r.collideConnected = j->enableCollision();
        // Bullet's second argument disables collision between the linked bodies, hence the
        // negation.
        world.addConstraint(r.constraint.get(), !r.collideConnected);
    }
    float lo[6], hi[6];
    j->Internal_Limits(lo, hi);
    // A guide re-posed every step keeps its limits; they are handed over only when they change.
    if (!r.limitsSet || std::memcmp(lo, r.lo, sizeof lo) != 0 || std::memcmp(hi, r.hi, sizeof hi) != 0) {
        // Bullet numbers the axes 0 to 2 for translation and 3 to 5 for rotation.
        for (int i = 0; i < 6; ++i) {
            r.constraint->setLimit(i, lo[i], hi[i]);
            r.constraint->setParam(BT_CONSTRAINT_STOP_ERP, kJointErp, i);
        }
        std::memcpy(r.lo, lo, sizeof lo);
        std::memcpy(r.hi, hi, sizeof hi);
        r.limitsSet = true;
    }
    // The more demanding of the two bodies decides. If neither asks for a count, -1 tells Bullet
    // to use the world's own.
    int iterations = std::max(ownerRb->solverIterations(), conn ? conn->solverIterations() : 0);
    r.constraint->setOverrideNumSolverIterations(iterations > 0 ? iterations : -1);
    // A sleeping body would not react to moved frames or new limits until something else woke it.
    owner->body->activate();
    if (connRec) connRec->body->activate();
    r.dirty = false;
}

// ---------------------------------------------------------------------------------------------------
// Module

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Get() {
    Engine* e = Engine::Current();
    return e ? &e->Module<PhysicsWorld>() : nullptr;
}

// Unlike Get, which takes the address of a reference, this passes on whatever GetModule returns,
// so callers must be ready for null even while an engine is running.
PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    // Bodies are flagged to disregard the world's gravity, so each one has to be told. Those
    // affected are woken, because a sleeping body would otherwise stay hanging under the new
    // gravity.
    for (auto& b : impl_->bodies) {
        bool on = b->rb->useGravity() && !b->rb->isKinematic();
        b->body->setGravity(on ? ToBt(g) : btVector3(0, 0, 0));
        if (on) b->body->activate();
    }
}

void PhysicsWorld::Internal_BodyEnabled(Rigidbody* rb) {
    if (rb->Internal_Record()) return;
    Impl& w = *impl_;
    auto rec = std::make_unique<PhysicsBodyRecord>();
    rec->world = this;
    rec->rb = rb;
    Transform* t = rb->transform();
    btTransform pose = ToBt(t->position(), t->rotation());
    rec->motion = std::make_unique<btDefaultMotionState>(pose);
    // The body starts with the shared empty shape; its colliders join in the next Sync. The mass
    // is kept above zero so Bullet does not construct a static body, and ApplyBodySettings sets
    // the real mass properties afterwards.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass(), 1e-7f), rec->motion.get(),
                                                  &w.emptyShape);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(kBodyObject);
    // The starting pose counts as already written, so the first PushPoses does not take it for a
    // teleport.
    rec->writtenPosition = t->position();
    rec->writtenRotation = t->rotation();
    rec->written = true;
    rb->Internal_SetRecord(rec.get());
    w.ApplyBodySettings(*rec);
    // With the empty shape the body goes in with an empty mask and touches nothing until
    // RebuildBodyShape adds it again with its colliders.
    w.AddBodyToWorld(*rec);
    w.bodies.push_back(std::move(rec));
    w.attachDirty = true;
    w.anyShapeDirty = true;
    w.anyJointDirty = true;
    // Any joint may have been waiting for this body, either as its owner or as the connected one.
    for (auto& j : w.joints) j->dirty = true;
}

void PhysicsWorld::Internal_BodyDisabled(Rigidbody* rb) {
    Impl& w = *impl_;
    PhysicsBodyRecord* rec = rb->Internal_Record();
    if (!rec) return;
    // Joints, ignores and colliders all hold pointers to this record or its Bullet body, so they
    // let go before the record is erased below.
    w.DropJointsOf(*rec);
    w.UnapplyIgnoresOf(rec->body.get());
    for (auto& c : w.colliders)
        if (c->body == rec) {
            w.RemoveStandalone(*c);
            // The detached colliders are marked dirty so the next Sync attaches them to a body
            // further up or turns them into static colliders.
            c->body = nullptr;
            c->childIndex = -1;
            c->shapeDirty = true;
        }
    w.RemoveBodyFromWorld(*rec);
    rb->Internal_SetRecord(nullptr);
    std::erase_if(w.bodies, [rec](const std::unique_ptr<PhysicsBodyRecord>& b) { return b.get() == rec; });
    w.attachDirty = true;
    w.anyShapeDirty = true;
    w.ignoresDirty = true;
}

void PhysicsWorld::Internal_BodySettingsChanged(Rigidbody* rb) {
    PhysicsBodyRecord* rec = rb->Internal_Record();
    if (!rec) return;
    const bool wasIn = rec->inWorld;
    // Switching between kinematic and dynamic changes the collision group, which is chosen on
    // adding, so the body is taken out and put back around the change.
    impl_->RemoveBodyFromWorld(*rec);
    impl_->ApplyBodySettings(*rec);
    if (wasIn) impl_->AddBodyToWorld(*rec);
    // Triggers riding the body follow its collision switch.
    for (auto& c : impl_->colliders)
        if (c->body == rec && c->collider->isTrigger()) c->shapeDirty = true, impl_->anyShapeDirty = true;
    for (auto& j : impl_->joints)
        if (j->a == rec || j->b == rec) j->dirty = true, impl_->anyJointDirty = true;
}

// Only registers the collider. Finding its body and building its shape are left to the next Sync,
// so enabling many colliders at once costs a single pass.
void PhysicsWorld::Internal_ColliderEnabled(Collider* c) {
    if (c->Internal_Record()) return;
    auto rec = std::make_unique<PhysicsColliderRecord>();
    rec->world = this;
    rec->collider = c;
    rec->mesh = dynamic_cast<MeshCollider*>(c);
    rec->id = c->GetInstanceID();
    rec->parentAtSync = c->transform()->parent();
    c->Internal_SetRecord(rec.get());
    impl_->colliders.push_back(std::move(rec));
    impl_->attachDirty = true;
    impl_->anyShapeDirty = true;
}

void PhysicsWorld::Internal_ColliderDisabled(Collider* c) {
    Impl& w = *impl_;
    PhysicsColliderRecord* rec = c->Internal_Record();
    if (!rec) return;
    // Remembered because the link is cut before the rebuild: RebuildBodyShape collects colliders
    // by their body pointer and must not pick this one up again.
    PhysicsBodyRecord* body = rec->body;
    w.RemoveStandalone(*rec);
    rec->body = nullptr;
    // The body's compound still points at this shape: rebuild it before the shape goes.
    if (body && rec->childIndex >= 0) w.RebuildBodyShape(*body);
    // RefreshIgnores follows the raw pointers in this set, so entries naming the collider must
    // leave with it.
    for (auto it = w.ignored.begin(); it != w.ignored.end();)
        it = (it->first == c || it->second == c) ? w.ignored.erase(it) : std::next(it);
    w.PurgePairs(c);
    std::erase_if(w.current, [c](const Impl::Pair& p) { return p.a.get() == c || p.b.get() == c; });
    c->Internal_SetRecord(nullptr);
    std::erase_if(w.colliders,
                  [rec](const std::unique_ptr<PhysicsColliderRecord>& r) { return r.get() == rec; });
    w.retiredShapes.clear();
    w.retiredMeshes.clear();
    // Frees the compound that the rebuild above has just replaced, without waiting for the next
    // Sync.
    w.retiredCompounds.clear();
    w.ignoresDirty = true;
}

void PhysicsWorld::Internal_ColliderChanged(Collider* c) {
    PhysicsColliderRecord* rec = c->Internal_Record();
    if (!rec) return;
    rec->shapeDirty = true;
    impl_->anyShapeDirty = true;
    impl_->attachDirty = true;
}

void PhysicsWorld::Internal_JointEnabled(Joint* j) {
    if (j->Internal_Record()) return;
    auto rec = std::make_unique<PhysicsJointRecord>();
    rec->world = this;
    rec->joint = j;
    j->Internal_SetRecord(rec.get());
    impl_->joints.push_back(std::move(rec));
    impl_->anyJointDirty = true;
}

void PhysicsWorld::Internal_JointDisabled(Joint* j) {
    PhysicsJointRecord* rec = j->Internal_Record();
    if (!rec) return;
    // The world points at the constraint, and the constraint at the record's feedback, so it must
    // be removed before the record is erased.
    impl_->DestroyConstraint(*rec);
    j->Internal_SetRecord(nullptr);
    std::erase_if(impl_->joints,
                  [rec](const std::unique_ptr<PhysicsJointRecord>& r) { return r.get() == rec; });
}

void PhysicsWorld::Internal_JointChanged(Joint* j) {
    if (PhysicsJointRecord* rec = j->Internal_Record()) {
        rec->dirty = true;
        impl_->anyJointDirty = true;
    }
}

void PhysicsWorld::ObjectDestroyed(GameObject& obj) {
    // The components left the world in OnDisable; this sweeps anything that did not.
    for (auto& comp : obj.components()) {
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) Internal_BodyDisabled(rb);
        if (auto* c = dynamic_cast<Collider*>(comp.get())) Internal_ColliderDisabled(c);
        if (auto* j = dynamic_cast<Joint*>(comp.get())) Internal_JointDisabled(j);
    }
}

// Brings Bullet up to date with the components without advancing time. Flags are lowered before
// the work they stand for, so a request raised during a stage is kept for a later one or for the
// next call.
void PhysicsWorld::Sync() {
    Impl& w = *impl_;
    // Hierarchy, scale and mesh changes that happened behind the components' backs.
    for (auto& c : w.colliders) {
        Transform* t = c->collider->transform();
        if (t->parent() != c->parentAtSync) {
            c->parentAtSync = t->parent();
            w.attachDirty = true;
        }
        // A collider already due for a rebuild needs no further checks.
        if (!c->shapeDirty) {
            if (!SameBits(t->lossyScale(), c->builtScale)) {
                c->shapeDirty = true;
                w.anyShapeDirty = true;
            } else if (MeshCollider* mc = c->mesh) {
                // A missing mesh counts as version 0, matching what BuildShape records for it.
                uint64_t v = mc->sharedMesh() ? mc->sharedMesh()->version() : 0;
                if (v != mc->Internal_BuiltVersion()) {
                    c->shapeDirty = true;
                    w.anyShapeDirty = true;
                }
            }
        }
    }
    if (w.attachDirty) {
        w.attachDirty = false;
        for (auto& c : w.colliders) {
            Rigidbody* rb = FindAttachBody(c->collider);
            PhysicsBodyRecord* want = rb ? rb->Internal_Record() : nullptr;
            if (want != c->body) {
                // Both the body that loses the collider and the one that gains it need a new
                // shape.
                if (c->body) c->body->shapeDirty = true;
                if (want) want->shapeDirty = true;
                c->body = want;
                c->shapeDirty = true;
                w.anyShapeDirty = true;
            }
        }
    }
    if (w.anyShapeDirty) {
        w.anyShapeDirty = false;
        for (auto& c : w.colliders) {
            if (!c->shapeDirty) continue;
            // A solid collider that has become a trigger is still part of its body's shape, so the
            // body must be rebuilt without it.
            const bool wasChild = c->childIndex >= 0;
            w.BuildShape(*c);
            if (c->body && !c->collider->isTrigger()) {
                // Solid colliders on a body act through the body's shape; a static object left
                // over from before would collide as well.
                w.RemoveStandalone(*c);
                c->body->shapeDirty = true;
            } else {
                if (wasChild && c->body) c->body->shapeDirty = true;
                w.AddStandalone(*c);
            }
        }
        for (auto& b : w.bodies) {
            // A body is rebuilt when flagged, and also when one of its listed children has been
            // detached or now belongs to another body.
            bool stale = b->shapeDirty;
            for (auto* ch : b->children) stale = stale || ch->childIndex < 0 || ch->body != b.get();
            if (stale) w.RebuildBodyShape(*b);
        }
        // Bodies whose children left for another body.
        for (auto& c : w.colliders)
            if (c->childIndex >= 0 && c->body && c->body->shapeDirty) w.RebuildBodyShape(*c->body);
        // Freed only here, after bodies and standalone objects have been given their new shapes.
        w.retiredShapes.clear();
        w.retiredMeshes.clear();
        w.retiredCompounds.clear();
    }
    // Follows the shape stage because it looks at the objects and child lists produced there.
    if (w.ignoresDirty) w.RefreshIgnores();
    if (w.anyJointDirty) {
        w.anyJointDirty = false;
        // Joints whose bodies are not ready stay dirty, and the loop after this raises the flag
        // again so they are retried in the next Sync.
        for (auto& j : w.joints)
            if (j->dirty) w.SyncJoint(*j);
        for (auto& j : w.joints)
            if (j->dirty) w.anyJointDirty = true;  // still waiting for a body
    }
}

namespace {
// Poses set by game code since the last step go to Bullet: teleports, kinematic targets, moved static
// colliders.
void PushPoses(PhysicsWorld::Impl& w) {
    // A transform whose chain stamp is the one seen when the pose was last written has not moved; only
    // the others are read and compared. Nothing moves a transform until the step has run.
    Transform::ReadOnlyPass scan;
    for (auto& b : w.bodies) {
        if (!b->inWorld) continue;
        Transform* t = b->rb->transform();
        const bool moving = b->rb->isKinematic() && (b->hasMovePosition || b->hasMoveRotation);
        if (moving) {
            // Swept: the step derives the body's velocity from the move, so it pushes what it meets.
            b->motion->setWorldTransform(ToBt(b->movePosition, b->moveRotation));
        } else if (const uint64_t stamp = t->ChainStamp(); !b->written || stamp != b->writtenStamp) {
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            if (!b->written || !SameBits(p, b->writtenPosition) || !SameBits(q, b->writtenRotation)) {
                // Moved through its transform: a teleport, with no velocity from the jump.
                btTransform pose = ToBt(p, q);
                // All three poses are set together. If the interpolation pose stayed behind,
                // Bullet would see a jump, and a stale motion state would bring the old pose back.
                b->body->setWorldTransform(pose);
                b->body->setInterpolationWorldTransform(pose);
                b->motion->setWorldTransform(pose);
                if (!b->rb->isKinematic()) b->body->activate();
                // No bounds update here: the step refreshes every body's bounds before it looks for pairs.
                b->writtenPosition = p;
                b->writtenRotation = q;
                b->written = true;
            }
            // Stored even if the pose turned out the same, so the next step can skip this body on
            // the stamp alone.
            b->writtenStamp = stamp;
        }
        // Taken before the step, since the solver overwrites the velocity when it resolves
        // contacts.
        b->preStepVelocity = FromBt(b->body->getLinearVelocity());
    }
    for (auto& c : w.colliders) {
        if (!c->object || !c->objectInWorld) continue;
        Transform* t = c->collider->transform();
        const uint64_t stamp = t->ChainStamp();
        // The stamp is the cheap test; only when it differs is the pose read and compared, as a
        // new stamp does not have to mean a new pose.
        if (c->posed && stamp == c->lastStamp) continue;
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        c->lastStamp = stamp;
        if (c->posed && SameBits(p, c->lastPosition) && SameBits(q, c->lastRotation)) continue;
        c->object->setWorldTransform(w.ColliderShapeWorld(*c));
        w.world.updateSingleAabb(c->object.get());
        c->lastPosition = p;
        c->lastRotation = q;
        c->posed = true;
    }
}

}  // namespace

void PhysicsWorld::FixedStep(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    Impl& w = *impl_;
    Sync();

    PushPoses(w);
    // Bullet fills these in only for joints it solves. Without the reset, a joint whose bodies
    // sleep would keep reporting the load of an earlier step.
    for (auto& j : w.joints) j->feedback = btJointFeedback();

    // With the fixed step equal to dt and at most one substep, each call advances exactly one
    // step: a dt of 0.02 simulates 0.02 seconds, with nothing left over to interpolate.
    w.world.stepSimulation(dt, 1, dt);
    ++steps_;

    // Write poses back.
    for (auto& b : w.bodies) {
        if (!b->inWorld) continue;
        Transform* t = b->rb->transform();
        // For a kinematic body the transform is the authority, so it is written only when a move
        // target was carried out. The target is then cleared and lasts for a single step.
        if (b->rb->isKinematic()) {
            if (b->hasMovePosition || b->hasMoveRotation) {
                const btTransform& pose = b->body->getWorldTransform();
                t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
                b->hasMovePosition = b->hasMoveRotation = false;
                b->writtenPosition = t->position();
                b->writtenRotation = t->rotation();
                b->writtenStamp = t->ChainStamp();
                b->written = true;
            }
            continue;
        }
        // A sleeping body keeps the pose written earlier, which saves touching its transform and
        // everything below it.
        if (!b->body->isActive() && b->written) continue;
        const btTransform& pose = b->body->getWorldTransform();
        // Normalizing removes the small drift that conversion and integration leave in the
        // rotation.
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).normalized());
        // Read back: a parent's transform can round the value we wrote.
        b->writtenPosition = t->position();
        b->writtenRotation = t->rotation();
        // Taken after the write. With an older stamp, PushPoses would have to read and compare the
        // pose again in the next step.
        b->writtenStamp = t->ChainStamp();
        b->written = true;
    }

    // Both run after every pose has been written back, so code they call sees the transforms of
    // the finished step.
    BreakJoints();
    DispatchContacts();
}
