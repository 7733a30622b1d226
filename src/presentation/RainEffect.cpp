/*
 * Start puts the particle system found under the GameManager's rain object into slot 0; a collider
 * tagged "Player" entering then plays or stops each filled slot, depending on modetype. Without
 * that object the slots stay as assigned.
 */
#include "presentation/RainEffect.h"

#include "level/GameManager.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

RainEffect::RainEffect() {
    SetCallbacks(0);
}

void RainEffect::Start() {
    // Every rain zone drives the level's one rain.
    GameManager* gm = GameManager::_instance;
    GameObject* rain = gm ? gm->rainPrefab.get() : nullptr;
    if (!rain) return;
    // Slot 0 must exist before it is indexed; one already assigned is overwritten.
    if (particleeffects.empty()) particleeffects.emplace_back();
    particleeffects[0] = rain->GetComponentInChildren<ParticleSystem>(true);
}

void RainEffect::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    for (auto& ps : particleeffects) {
        ParticleSystem* p = ps.get();
        if (!p) continue;
        if (modetype == ModeType::startrain)
            p->Play();
        else
            p->Stop();
    }
}
