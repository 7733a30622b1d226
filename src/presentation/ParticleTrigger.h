#pragma once
// Plays its particle systems when the train enters its volume.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ParticleSystem;

class ParticleTrigger : public Behaviour {
public:
    ParticleTrigger();

    std::vector<Ref<ParticleSystem>> particleeffects;  // empty slots allowed

protected:
    void OnTriggerEnter(Collider& other) override;
};
