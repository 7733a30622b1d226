/*
 * Passes static physics calls on to the current engine's world and keeps no state itself. Each
 * call looks the world up afresh, so no pointer goes stale here, and a null world yields a neutral
 * answer: default gravity, false, an empty list or no action.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->SetGravity(g);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    // Find, where the other calls use Get: asking needs no new world, and without one no pair is
    // ignored, so the answer is false.
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->GetIgnoreCollision(a, b);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w && w->Raycast(ray, hit, maxDistance, hitTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      bool hitTriggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->RaycastAll(ray, maxDistance, hitTriggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->OverlapSphere(center, radius, hitTriggers) : std::vector<Collider*>{};
}
