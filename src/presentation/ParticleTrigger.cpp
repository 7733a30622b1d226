/*
 * Calls Play on each listed particle system whenever a collider tagged "Player" enters, so several
 * tagged colliders repeat the call.
 */
#include "presentation/ParticleTrigger.h"

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

ParticleTrigger::ParticleTrigger() {
    SetCallbacks(0);
}

void ParticleTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    for (auto& ps : particleeffects)
        if (ParticleSystem* p = ps.get()) p->Play();
}
