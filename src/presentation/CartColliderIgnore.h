#pragma once
// Keeps a rider's or a seat's colliders out of the cars' own boxes. Applied when it starts: inside a
// scene build the colliders have no shapes yet.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Collider;

class CartColliderIgnore : public Behaviour {
public:
    CartColliderIgnore() { SetCallbacks(0); }

    std::vector<Ref<Collider>> others;  // the cars' boxes

protected:
    void Start() override;
};
