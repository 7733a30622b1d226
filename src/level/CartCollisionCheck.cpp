/*
 * Turns a cart's physical contacts into game events. Start collects the track carts and hides the
 * dust; a collision then throws the whole train off the track when the object hit is named AiCart,
 * or shows the dust for Terrain.
 */
#include "level/CartCollisionCheck.h"

#include "level/CrashStaging.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "track/TrackCart.h"

using TarWhistle::Track::TrackCart;

void CartCollisionCheck::Start() {
    allCarts.clear();
    for (TrackCart* c : FindObjectsOfType<TrackCart>()) allCarts.push_back(c);
    checkonce = false;
    if (GameObject* d = dusteffect.get()) d->SetActive(false);
}

void CartCollisionCheck::Update() {
    // Identity is relative to the parent, so the child takes on the parent's orientation, not the
    // world's.
    if (Transform* t = childTransform.get()) t->localRotation = Quaternion::identity;
}

void CartCollisionCheck::OnCollisionEnter(Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->name == "AiCart") {
        GameManager::NoteFailCause(FailCause::HitOtherCart);
        GameManager* gm = GameManager::_instance;
        if (gm) gm->isLevelFailed = true;
        Vector3 at = other->transform()->position();
        for (auto& ref : allCarts) {
            TrackCart* c = ref.get();
            if (!c) continue;
            Rigidbody* rb = CrashStaging::ThrowOffTrack(*c);
            if (rb) {
                // The blast is centred on the object that was hit, so the carts are pushed away
                // from it.
                rb->AddExplosionForce(2.0f, at, 20.0f, 20.0f);
                rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
            }
            if (GameManager* g = GameManager::_instance) g->LevelFailed();
        }
        return;
    }
    if (other->name == "Terrain" && !checkonce) {
        // Later terrain contacts are ignored until Start resets the flag.
        checkonce = true;
        if (GameObject* d = dusteffect.get()) d->SetActive(true);
    }
}
