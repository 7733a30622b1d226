#pragma once
// What a behaviour hears about a contact between two non-trigger colliders.
#include <vector>

#include "platform/math/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;                     // world space, m
    Vector3 normal;                    // unit, world space, from the other collider towards this one
    float separation = 0.0f;           // m; negative while penetrating
    Collider* thisCollider = nullptr;  // the receiver's collider
    Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter/Exit; describes the OTHER side of the contact. The pointers are valid only
// for the duration of the callback.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the body the other collider is attached to, if any
    GameObject* gameObject = nullptr;    // the other body's object, or the other collider's when it has none
    Transform* transform = nullptr;      // transform of gameObject
    Vector3 relativeVelocity;            // m/s, this side's velocity minus the other's, taken before the step
    std::vector<ContactPoint> contacts;  // empty on exit
};
