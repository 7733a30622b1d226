#pragma once
// Bullet-side state of the physics world. Included only by the physics layer's own .cpp files.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

class Behaviour;
class Collider;
class Joint;
class MeshCollider;
class Rigidbody;
class Transform;
struct PhysicsBodyRecord;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Broadphase groups. Static things never pair with static or kinematic things; triggers fixed in the
// world never pair with static colliders, so level volumes lying on the track cost nothing.
namespace PhysicsGroups {
constexpr int kDynamic = 1, kStatic = 2, kKinematic = 4, kStaticTrigger = 8, kBodyTrigger = 16;
constexpr int kAll = kDynamic | kStatic | kKinematic | kStaticTrigger | kBodyTrigger;
constexpr int kDynamicMask = kAll;
constexpr int kKinematicMask = kDynamic | kStaticTrigger | kBodyTrigger;
constexpr int kStaticMask = kDynamic | kBodyTrigger;
constexpr int kStaticTriggerMask = kDynamic | kKinematic | kBodyTrigger;
constexpr int kBodyTriggerMask = kAll;
}  // namespace PhysicsGroups

// userIndex of a collision object says what its userPointer is.
enum PhysicsObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct PhysicsColliderRecord {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    MeshCollider* mesh = nullptr;  // the collider itself when it is a mesh collider (checked every sync)
    int id = 0;                                 // the collider's instance id, for deterministic ordering
    std::unique_ptr<btTriangleMesh> meshData;   // outlives the shape that reads it
    std::unique_ptr<btCollisionShape> shape;    // null: no shape (empty mesh)
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    bool objectInWorld = false;
    PhysicsBodyRecord* body = nullptr;  // the attached body
    int childIndex = -1;                // index in the body's compound, -1 when not a child
    Vector3 shapeOffset;                // shape centre in the collider's local frame, scaled
    Vector3 builtScale = Vector3::one;
    Transform* parentAtSync = nullptr;
    Vector3 lastPosition;
    Quaternion lastRotation;
    uint64_t lastStamp = 0;  // the transform's chain stamp when last posed
    bool posed = false;
    bool shapeDirty = true;
};

struct PhysicsBodyRecord {
    PhysicsWorld* world = nullptr;
    Rigidbody* rb = nullptr;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<PhysicsColliderRecord*> children;            // solid colliders, in shape order
    std::vector<std::pair<Vector3, Quaternion>> childPoses;  // shape poses in the body frame
    bool inWorld = false;
    bool shapeDirty = true;
    Vector3 writtenPosition;
    Quaternion writtenRotation = Quaternion::identity;
    uint64_t writtenStamp = 0;  // the transform's chain stamp when last written or read
    bool written = false;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation = Quaternion::identity;
    Vector3 preStepVelocity;
};

struct PhysicsJointRecord {
    PhysicsWorld* world = nullptr;
    Joint* joint = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    PhysicsBodyRecord* a = nullptr;  // null: the world
    PhysicsBodyRecord* b = nullptr;
    bool collideConnected = false;
    bool dirty = true;
    float lo[6] = {}, hi[6] = {};  // the limits the constraint holds
    bool limitsSet = false;
};

// A triangle-mesh shape whose search tree is built the first time something needs its triangles. A level's
// track is dozens of long meshes, and most are never touched by anything that collides with them (the
// train ignores the pieces it rides on), so building every tree up front is most of a level's load.
// Ray tests reach the tree without asking, so the world builds the pending trees a ray could reach
// before casting it (EnsureTreesAlong).
class LazyBvhMeshShape : public btBvhTriangleMeshShape {
public:
    explicit LazyBvhMeshShape(btStridingMeshInterface* mesh) : btBvhTriangleMeshShape(mesh, true, false) {}
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        EnsureTree();
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
    }
    bool HasTree() const { return tree_ != nullptr; }
    void EnsureTree() const {
        if (tree_) return;
        auto* self = const_cast<LazyBvhMeshShape*>(this);
        self->tree_ = std::make_unique<CompactBvh>();
        self->tree_->build(self->getMeshInterface(), true, m_localAabbMin, m_localAabbMax);
        self->tree_->DropLeaves();
        self->setOptimizedBvh(self->tree_.get(), getLocalScaling());
    }

private:
    // Bullet keeps the sorted leaf list a tree is made from, a third of the tree's size or more, though
    // once it is built queries and refits only walk the tree's own nodes.
    class CompactBvh : public btOptimizedBvh {
    public:
        void DropLeaves() {
            m_quantizedLeafNodes.clear();
            m_leafNodes.clear();
        }
    };
    std::unique_ptr<CompactBvh> tree_;  // the shape borrows it (setOptimizedBvh), so it outlives the shape's use
};

// Colliders without a body only move when game code moves them, and the step refreshes their bounds
// then. Refreshing them every step as well would shuttle each one out of the broadphase's tree of resting
// proxies and back, which for a level's track meshes and trigger volumes costs more than the rest of
// collision detection.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* obj = m_collisionObjects[i];
            if (obj->getUserIndex() != kColliderObject) updateSingleAabb(obj);
        }
    }

    // A kinematic body moves only when it is swept (MovePosition/MoveRotation), and only then has a
    // velocity; one placed through its transform, or left where it is, stands still. Working that out
    // from two equal poses gives no more than rounding noise, at the price of a rotation difference for
    // every rider on the train every step.
    void saveKinematicState(btScalar timeStep) override;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms up front (4 MB); a
    // level peaks at a few hundred, and a pool that runs out takes more from the heap, so smaller pools
    // change nothing but the memory they hold.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<PhysicsBodyRecord>> bodies;
    std::vector<std::unique_ptr<PhysicsColliderRecord>> colliders;
    std::vector<std::unique_ptr<PhysicsJointRecord>> joints;
    btEmptyShape emptyShape;
    // Shapes replaced during a sync, freed once nothing refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;
    bool attachDirty = true;
    bool anyShapeDirty = true;
    bool anyJointDirty = true;

    // Collider pairs told to ignore each other (lower pointer first), and the object pairs that Bullet
    // was told to skip because every collider pair between them is ignored.
    std::set<std::pair<const Collider*, const Collider*>> ignored;
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> appliedIgnores;
    bool ignoresDirty = false;
    bool partialIgnores = false;  // some compound child pairs are ignored on their own

    // Touching pairs after the last step, sorted by collider ids.
    struct Pair {
        int idA = 0, idB = 0;
        Ref<Collider> a, b;
        bool trigger = false;
        struct Point {
            Vector3 point, normal;  // normal points from b towards a
            float separation = 0.0f;
        };
        Point points[4];
        int numPoints = 0;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    };
    std::vector<Pair> previous, current;
    // What one step's dispatch hands out; kept between steps so dispatching allocates nothing once warm.
    struct ContactEvent {
        Ref<Collider> a, b;
        bool trigger;
        int kind;  // 0 enter, 1 stay, 2 exit
        Pair::Point points[4];
        int numPoints;
        uint32_t order;  // place in the step's list, so sorting by kind keeps the dispatch order
    };
    std::vector<ContactEvent> events;
    // Ordered collider pair -> place in `current`: open addressing over a table that only grows, so a
    // step's lookups allocate nothing once warm (a node map allocates for every pair, every step).
    struct PairTable {
        std::vector<uint64_t> keys;  // 0: empty (instance ids start at 1, so no pair's key is 0)
        std::vector<uint32_t> places;
        size_t used = 0;

        void Clear() {
            if (used == 0) return;
            std::fill(keys.begin(), keys.end(), 0);
            used = 0;
        }
        // The place kept for `key`, or `fresh` kept for it and returned with true.
        std::pair<uint32_t, bool> FindOrAdd(uint64_t key, uint32_t fresh) {
            if ((used + 1) * 2 > keys.size()) Grow();
            const size_t mask = keys.size() - 1;
            for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
                if (keys[i] == key) return {places[i], false};
                if (keys[i] == 0) {
                    keys[i] = key;
                    places[i] = fresh;
                    ++used;
                    return {fresh, true};
                }
            }
        }

    private:
        static size_t Hash(uint64_t k) {
            k ^= k >> 33;
            k *= 0xff51afd7ed558ccdull;
            k ^= k >> 33;
            return static_cast<size_t>(k);
        }
        void Grow() {
            std::vector<uint64_t> oldKeys = std::move(keys);
            std::vector<uint32_t> oldPlaces = std::move(places);
            const size_t size = oldKeys.empty() ? 64 : oldKeys.size() * 2;
            keys.assign(size, 0);
            places.assign(size, 0);
            used = 0;
            for (size_t i = 0; i < oldKeys.size(); ++i)
                if (oldKeys[i] != 0) FindOrAdd(oldKeys[i], oldPlaces[i]);
        }
    };
    PairTable pairIndex;
    Collision collision;  // handed to collision callbacks; its contact list keeps its room between events
    std::vector<Ref<Behaviour>> listeners;

    PhysicsBodyRecord* FindBody(const Rigidbody* rb) const;
    PhysicsColliderRecord* FindCollider(const Collider* c) const;

    // Geometry.
    btTransform ColliderShapeWorld(const PhysicsColliderRecord& r) const;
    Collider* ResolveCollider(const btCollisionObject* obj, int index, const btVector3& worldPoint) const;
    bool IsTriggerObject(const btCollisionObject* obj) const;

    // Body helpers.
    void AddBodyToWorld(PhysicsBodyRecord& r);
    void RemoveBodyFromWorld(PhysicsBodyRecord& r);
    void ApplyBodySettings(PhysicsBodyRecord& r);
    void UpdateMassProps(PhysicsBodyRecord& r);
    void RebuildBodyShape(PhysicsBodyRecord& r);
    void DropJointsOf(PhysicsBodyRecord& r);

    // Collider helpers.
    void BuildShape(PhysicsColliderRecord& r);
    void Attach(PhysicsColliderRecord& r, PhysicsBodyRecord* body);
    void RemoveStandalone(PhysicsColliderRecord& r);
    void AddStandalone(PhysicsColliderRecord& r);
    void PurgePairs(const Collider* c);
    // Builds the search tree of every mesh shape still without one that a ray from `from` to `to` could
    // test (ray tests read trees directly). A shape stands out of the ray's way when its broadphase
    // volume (what the ray walk visits, never smaller than the shape) misses the ray's bounding box.
    void EnsureTreesAlong(const btVector3& from, const btVector3& to) const;

    void RefreshIgnores();
    void UnapplyIgnoresOf(const btCollisionObject* obj);
    void SyncJoint(PhysicsJointRecord& r);
    void DestroyConstraint(PhysicsJointRecord& r);
};
