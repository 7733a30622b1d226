/*
 * Links screen and scene both ways: a ray to the object it hits, and an object back to the pixel
 * where its collider is centred.
 */
#include "platform/input/Picking.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

GameObject* PickObject(const Ray& ray) {
    // No world yet means no colliders; do not create one just to find nothing.
    if (!PhysicsWorld::Find()) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit) || !hit.collider) return nullptr;
    return hit.collider->gameObject();
}

std::optional<Vector2> ObjectScreenPoint(const GameObject& obj, const Camera& camera) {
    Collider* c = obj.GetComponent<Collider>();
    // A disabled collider on the object itself counts as absent, so a child's may stand in.
    if (!c || !c->isActiveAndEnabled()) c = obj.GetComponentInChildren<Collider>();
    if (!c || !c->isActiveAndEnabled()) return std::nullopt;
    Vector3 centre = c->Internal_HasShape() ? c->bounds().center : c->transform()->position();
    Vector3 s = camera.WorldToScreenPoint(centre);
    // The cut-off is half the near distance: with a near plane of 0.3, depths up to 0.15 are
    // rejected.
    if (s.z <= camera.nearClipPlane * 0.5f) return std::nullopt;
    return Vector2(s.x, s.y);
}
