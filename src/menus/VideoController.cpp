#include "menus/VideoController.h"

#include "menus/SplashVideo.h"
#include "platform/core/Core.h"

VideoController::VideoController() {
    SetCallbacks(0);
}

void VideoController::Awake() {
    // Taken before any other start-up code can ask for a dialog.
    if (!skipSplash) titleTurn_ = ModalQueue::Show("TitleSequence", {});
}

void VideoController::Start() {
    if (skipSplash) {
        Finish();
        return;
    }
    StartCoroutine(Splash());
}

Coroutine VideoController::Splash() {
    if (SplashVideo* v = videoplayer.get()) v->Play();
    co_await WaitForSeconds{kVideoLength};
    Finish();
}

void VideoController::Finish() {
    if (SplashVideo* v = videoplayer.get()) v->Stop();
    titleTurn_.Release();
    if (GameObject* page = loadingPage.get()) page->SetActive(true);
    std::string next = "(none)";
    if (Engine* e = Engine::Current())
        for (auto& s : e->scenes())
            if (s.buildIndex == 1) next = s.name;
    Log::Info("Splash over, loading " + next, gameObject());
    // The load happens at the end of the frame, so the object can go before it.
    SceneManager::LoadScene(1);
    gameObject()->SetActive(false);
}
