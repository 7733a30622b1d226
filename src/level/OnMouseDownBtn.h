#pragma once
// The tappable buttons of the level scene (pause page, sound toggle, AI help close), told apart by
// their object's name, plus four operations UI buttons call directly.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class AudioPitch;
class SoundController;

class OnMouseDownBtn : public Behaviour {
public:
    Ref<GameObject> Sounon;    // face shown while sound is on
    Ref<GameObject> soundoff;  // face shown while sound is off
    Ref<GameObject> BG;        // carries the background music source
    Ref<AudioPitch> AP;        // the cart sound
    Ref<SoundController> SC;
    bool EnablePress = true;  // play the press punch before acting

    OnMouseDownBtn();

    void OnMouseDown() override;
    void AfterClick();
    void Click();
    void Resume();
    void Retry();
    void Home();

private:
    void SoundOff();
    void SoundOn();
};
