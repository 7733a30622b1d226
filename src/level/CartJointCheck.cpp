/*
 * Watches a cart's joint and, once it is gone, fails the level with a sound and a rumble, then
 * disables the track carts and sets their mass. Start has to run while the coupling still exists,
 * because Update judges the loss by what Start found.
 */
#include "level/CartJointCheck.h"

#include "level/GameManager.h"
#include "level/PresentationLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "track/TrackCart.h"

using TarWhistle::Track::TrackCart;

void CartJointCheck::Start() {
    gameIsRunning = true;
    allCarts.clear();
    for (TrackCart* c : FindObjectsOfType<TrackCart>()) allCarts.push_back(c);
    for (ConfigurableJoint* j : gameObject()->GetComponents<ConfigurableJoint>()) {
        Rigidbody* other = j->connectedBody();
        if (other && other->GetComponent<TrackCart>()) {
            // If several joints match, the last one found is the one watched.
            coupling = j;
            watching_ = true;
        }
    }
}

void CartJointCheck::Update() {
    // The engine removes a coupling once its break force or torque is exceeded.
    bool broken = watching_ ? !coupling : !GetComponent<ConfigurableJoint>();
    // A cart that had no coupling at start counts as broken when it has no configurable joint at
    // all.
    if (!broken || !gameIsRunning) return;
    gameIsRunning = false;
    PresentationLinks::PlaySound(3);
    GameManager::NoteFailCause(FailCause::CameApart);
    Input::RumbleGamepad(0.7f, 1.0f, 0.6f);  // the train came apart
    if (GameManager* gm = GameManager::_instance) gm->LevelFailed();
    for (auto& ref : allCarts) {
        TrackCart* c = ref.get();
        if (!c) continue;
        c->SetEnabled(false);
        if (auto* rb = c->GetComponent<Rigidbody>()) rb->SetMass(100.0f);
    }
}
