#pragma once
// A rain zone: starts or stops the level's rain when the train enters it.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class ParticleSystem;

enum class ModeType { startrain = 0, stoprain = 1 };

class RainEffect : public Behaviour {
public:
    RainEffect();

    std::vector<Ref<ParticleSystem>> particleeffects;  // slot 0 becomes the level's shared rain
    ModeType modetype = ModeType::startrain;

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};
