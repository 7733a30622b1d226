#pragma once
#include "platform/core/Behaviour.h"

// The ears of the scene, normally on the main camera. 3D sources are heard from the first enabled one.
class AudioListener final : public Behaviour {
public:
    AudioListener();
    static inline float volume = 1.0f;  // master gain 0..1 (sources with ignoreListenerVolume skip it)
    static inline bool pause = false;   // pauses every source except those with ignoreListenerPause

    void OnEnable() override;
    void OnDisable() override;
};
