#pragma once
// The first scene: plays the splash video, then hands over to the scene at build index 1. Dialogs asked
// for meanwhile (consent, notification permission) wait for the video to end.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/ModalQueue.h"

class GameObject;
class SplashVideo;

class VideoController : public Behaviour {
public:
    // Set by the command line (--skip-splash): go on to build index 1 without playing the video.
    static inline bool skipSplash = false;
    static constexpr float kVideoLength = 6.75f;  // s

    VideoController();

    Ref<SplashVideo> videoplayer;
    Ref<GameObject> loadingPage;  // shown when the video ends; may be absent

protected:
    void Awake() override;
    void Start() override;

private:
    Coroutine Splash();
    void Finish();
    // The title sequence is seen: dialogs asked for while it plays open once it is over.
    ModalQueue::Slot titleTurn_;
};
