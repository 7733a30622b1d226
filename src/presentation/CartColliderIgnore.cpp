/*
 * On start, turns off collisions between the colliders of its own object and those listed in
 * others, skipping empty entries.
 */
#include "presentation/CartColliderIgnore.h"

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void CartColliderIgnore::Start() {
    for (Collider* own : gameObject()->GetComponents<Collider>())
        for (auto& other : others)
            if (Collider* o = other.get()) Physics::IgnoreCollision(own, o);
}
