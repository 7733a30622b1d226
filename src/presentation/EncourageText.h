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

    // Shows a praise text; the one on screen, from this or any other praiser, makes way for it.
    void Scalein();
    // Hide the text and play its sound; each does nothing once a newer text has replaced it.
    Coroutine ScaleOut();
    Coroutine SoundOut();

private:
    // Texts shown so far by every praiser; a step meant for an earlier text does nothing.
    static inline unsigned shownCount = 0;
    unsigned shown_ = 0;  // the count when this praiser showed its text, 0 for none

protected:
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;
};
