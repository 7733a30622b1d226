#pragma once
// Static access to the physics world of the current engine (created on first use).
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    Transform* transform = nullptr;  // the collider's transform
    Vector3 point;                   // world space, m
    Vector3 normal;                  // unit, world space, facing the ray's origin side
    float distance = 0.0f;           // m from the ray's origin
};

class Physics {
public:
    // m/s²; (0, -9.81, 0) by default.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Stops (or resumes) contacts and trigger events between two colliders. Both must be enabled colliders
    // with a shape in the world (a mesh collider needs a non-empty mesh); otherwise the call logs a warning
    // and does nothing, and nothing is remembered for later. The state is dropped when either collider
    // leaves the world (disabled, deactivated, destroyed), so callers re-apply it after re-enabling.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Nearest hit along the ray within maxDistance (m). Triggers are skipped unless hitTriggers.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        bool hitTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, bool hitTriggers = false);
    // Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              bool hitTriggers = false);
    // Colliders whose shape overlaps the sphere (centre and radius in world space, m).
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                bool hitTriggers = false);
};
