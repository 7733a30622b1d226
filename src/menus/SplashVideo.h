#pragma once
// The first scene's "video": a title sequence the game draws itself. A coaster rolls past on its track
// while the logo grows and fades in, the tagline follows, and the picture fades to black at the end.
// Every frame is a function of the time since Play, so the sequence looks the same at any frame rate.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class CanvasGroup;
class GameObject;

class SplashVideo : public Behaviour {
public:
    SplashVideo();

    Ref<GameObject> logo;           // scales up from nothing over the first second
    Ref<CanvasGroup> logoGroup;     // the logo's fade
    Ref<CanvasGroup> taglineGroup;  // fades in after the logo
    Ref<CanvasGroup> blackout;      // full-screen black: clears at the start, covers the end
    Ref<GameObject> train;          // rolls along +X past the camera
    float length = 6.75f;           // s the sequence runs
    float trainFromX = -34.0f;      // world x of the train at the start and at the end, metres
    float trainToX = 30.0f;

    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // Seconds since Play (held when stopped).
    [[nodiscard]] float time() const { return time_; }

    // The picture at time t (s): logo scale, opacities and train position.
    void ShowFrame(float t);

protected:
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
};
