#pragma once
// The ride's start sounds: the station sound until the player first pushes the throttle, then the
// ride-start sound and the background sounds, once per level.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioSource;
class GameObject;
class Slider;

class SoundController : public Behaviour {
public:
    SoundController();

    Ref<AudioSource> StartingStationSound;
    Ref<AudioSource> RcStartSound;
    Ref<Slider> VertSlider;  // the throttle
    bool TempBool = false;   // the ride-start sounds are still to be started
    Ref<GameObject> BgSoundObj;

    void RCStartSound();

protected:
    void Start() override;
    void Update() override;
};
