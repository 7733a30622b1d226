#include "level/CartJointCheck.h"

#include "level/GameManager.h"
#include "level/PresentationLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "track/TrackCart.h"

using TarWhistle::Track::TrackCart;

void CartJointCheck::Start() {
    gameIsRunning = true;
    allCarts.clear();
    for (TrackCart* c : FindObjectsOfType<TrackCart>()) allCarts.push_back(c);
}

void CartJointCheck::Update() {
    // The engine removes a coupling once its break force or torque is exceeded.
    if (GetComponent<ConfigurableJoint>() || !gameIsRunning) return;
    gameIsRunning = false;
    PresentationLinks::PlaySound(3);
    if (GameManager* gm = GameManager::_instance) gm->LevelFailed();
    for (auto& ref : allCarts) {
        TrackCart* c = ref.get();
        if (!c) continue;
        c->SetEnabled(false);
        if (auto* rb = c->GetComponent<Rigidbody>()) rb->SetMass(100.0f);
    }
}
