#pragma once
// On the carts: a hit on the AI cart wrecks the train; the first touch of the terrain raises dust.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;
class Transform;

namespace TarWhistle::Track {
class TrackCart;
}

class CartCollisionCheck : public Behaviour {
public:
    std::vector<Ref<TarWhistle::Track::TrackCart>> allCarts;
    bool checkonce = false;
    Ref<GameObject> dusteffect;
    Ref<Transform> childTransform;  // kept upright each frame

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collision& collision) override;
};
