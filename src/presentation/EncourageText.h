#pragma once
// Praise texts that pop up after a good tilt (or in their own trigger volume) and play their sound.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioSource;
class GameObject;

class EncourageText : public Behaviour {
public:
    // Set whenever one is enabled; cleared when that one is destroyed.
    static inline EncourageText* instance = nullptr;

    EncourageText();
    ~EncourageText() override;

    Ref<GameObject> textwow;     // the text shown now
    Ref<AudioSource> clipsound;  // that text's sound, looked up when it plays

    void Scalein();
    Coroutine ScaleOut();
    Coroutine SoundOut();

protected:
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;
};
