#pragma once
// The numbered effect sounds: 0 cheer up a rise, 1 a calm stretch, 2 cheer down a drop, 3 a broken
// coupling.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioSource;

class AllSounds : public Behaviour {
public:
    // Set when it starts; cleared when it is destroyed.
    static inline AllSounds* _instance = nullptr;

    AllSounds();
    ~AllSounds() override;

    std::vector<Ref<AudioSource>> allSounds;

    // Plays the source at indx when sound is on; an index without a source plays nothing.
    void PlayClip(int indx);

protected:
    void Start() override;
    void OnDestroy() override;
};
