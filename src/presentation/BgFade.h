#pragma once
// The full-screen fade on "BgFadeObj": fades in when its scene starts, out when a screen leaves.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class BgFade : public Behaviour {
public:
    // Set when it starts; cleared when it is destroyed.
    static inline BgFade* mee = nullptr;

    BgFade();
    ~BgFade() override;

    Ref<GameObject> fadeBg;    // the full-screen image; may be absent
    float fadeInTime = 0.5f;   // s
    float fadeOutTime = 0.5f;  // s

    void FadeIn();
    void FadeOut();

protected:
    void Start() override;
    void OnDestroy() override;
};
