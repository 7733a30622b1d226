#pragma once
// The theme intro's skip control: shown after 10 s; skipping marks the theme's intro seen and goes on
// to the theme's level through the loading screen.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class IntroScene : public Behaviour {
public:
    static constexpr float kSkipDelay = 10.0f;  // s before the skip control shows

    IntroScene();

    Ref<GameObject> skipbtn;  // starts hidden

    void DealySkip();
    void Skip();

protected:
    void Start() override;
};
