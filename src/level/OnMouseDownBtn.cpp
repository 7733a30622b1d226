/*
 * Turns taps on level-scene objects into actions. OnMouseDown plays a punch and lets AfterClick
 * act 0.3 s later, choosing by the object's name; a name it does not know does nothing. Click,
 * Resume, Retry and Home act at once and do not choose by name. Both routes share Time::timeScale
 * and the static flags in GameManager, and leaving the pause page means restoring the time scale
 * and clearing gameIsPause together, or part of the pause would outlast the page.
 */
#include "level/OnMouseDownBtn.h"

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "presentation/AllSounds.h"
#include "presentation/SoundController.h"
#include "services/AdController.h"
#include "level/AudioPitch.h"

namespace {

bool IsSmallPunch(const std::string& name) {
    return name == "TR_Play" || name == "Menu_Play" || name == "ACH BT" || name == "Leader Button" ||
           name == "G_signin";
}

// gameIsPause is static, so it is cleared even when there is no GameManager instance. The time
// scale is left to the caller.
void ClosePausePage() {
    if (GameManager* gm = GameManager::_instance)
        if (GameObject* page = gm->pausePage.get()) page->SetActive(false);
    GameManager::gameIsPause = false;
}

void ShowHud() {
    if (GameManager* gm = GameManager::_instance)
        if (GameObject* hud = gm->HUD.get()) hud->SetActive(true);
}

AudioSource* SourceOn(GameObject* go) {
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

void Stop(AudioSource* s) {
    if (s) s->Stop();
}
void Play(AudioSource* s) {
    if (s) s->Play();
}

}  // namespace

OnMouseDownBtn::OnMouseDownBtn() {
    SetCallbacks(0);
    REGISTER_METHOD(OnMouseDownBtn, AfterClick);
    REGISTER_METHOD(OnMouseDownBtn, Click);
    REGISTER_METHOD(OnMouseDownBtn, Resume);
    REGISTER_METHOD(OnMouseDownBtn, Retry);
    REGISTER_METHOD(OnMouseDownBtn, Home);
}

void OnMouseDownBtn::OnMouseDown() {
    if (!EnablePress) {
        AfterClick();
        return;
    }
    const float amount = IsSmallPunch(gameObject()->name) ? 0.1f : 0.5f;
    // Real time: these buttons are pressed on the pause page and the AI popup, while game time stands still.
    Tween::PunchScale(gameObject(), Vector3(amount, amount, 0.0f), 0.5f).SetIgnoreTimeScale(true);
    // self is a parameter, not a capture: a coroutine keeps its parameters in its own frame, while
    // captures would go away with this temporary lambda before the wait ends. The action comes at
    // 0.3 s, before the 0.5 s punch has finished.
    StartCoroutine([](OnMouseDownBtn* self) -> Coroutine {
        co_await WaitForSecondsRealtime(0.3f);
        self->AfterClick();
    }(this));
}

void OnMouseDownBtn::AfterClick() {
    const std::string& name = gameObject()->name;
    if (name == "closePause" || name == "playBtn") {
        Time::timeScale = 1.0f;
        ClosePausePage();
        ShowHud();
    } else if (name == "homeBtn") {
        Time::timeScale = 1.0f;
        ClosePausePage();
        SceneManager::LoadScene("Menu");
    } else if (name == "retryBtn") {
        // The time scale is global and outlives the scene, so a level reloaded from the pause page
        // would otherwise start frozen.
        Time::timeScale = 1.0f;
        SceneManager::LoadScene(SceneManager::GetActiveScene().name);
        ClosePausePage();
    } else if (name == "closeAiHelp") {
        Time::timeScale = 1.0f;
        GameManager::gameIsActive = true;
        if (GameManager* gm = GameManager::_instance)
            if (GameObject* popup = gm->aiHelpPopUp.get()) {
                // Moved out of view as the level expects, and hidden so it cannot catch taps there.
                popup->transform()->SetPosition(Vector3(0.0f, 11.0f, 0.0f));
                popup->SetActive(false);
            }
    } else if (name == "SOUNDON") {
        // SOUNDON is the face seen while sound is on, so tapping it turns sound off; SOUNDOFF is
        // the reverse.
        SoundOff();
    } else if (name == "SOUNDOFF") {
        SoundOn();
    }
}

// Stores 1, which the click sounds of the result screens also obey, then stops each source it can
// reach. Missing objects are skipped one by one, so a scene without a cart sound still silences
// the rest.
void OnMouseDownBtn::SoundOff() {
    if (GameObject* off = soundoff.get()) off->SetActive(true);
    PlayerPrefs::SetInt(PrefKeys::soundKey, 1);
    if (AllSounds* all = AllSounds::_instance)
        for (auto& s : all->allSounds) Stop(s.get());
    Stop(SourceOn(BG.get()));
    if (AudioPitch* ap = AP.get()) Stop(SourceOn(ap->gameObject()));
    if (SoundController* sc = SC.get()) {
        Stop(sc->RcStartSound.get());
        Stop(sc->StartingStationSound.get());
    }
    if (GameObject* on = Sounon.get()) on->SetActive(false);
}

// Starts the same sources SoundOff stops, so a source added to one method belongs in the other
// too.
void OnMouseDownBtn::SoundOn() {
    if (GameObject* on = Sounon.get()) on->SetActive(true);
    PlayerPrefs::SetInt(PrefKeys::soundKey, 0);
    if (AllSounds* all = AllSounds::_instance)
        for (auto& s : all->allSounds) Play(s.get());
    if (AudioPitch* ap = AP.get()) Play(SourceOn(ap->gameObject()));
    if (SoundController* sc = SC.get()) {
        Play(sc->StartingStationSound.get());
        Play(sc->RcStartSound.get());
    }
    Play(SourceOn(BG.get()));
    if (GameObject* off = soundoff.get()) off->SetActive(false);
}

void OnMouseDownBtn::Click() {
    Log::Info("Click", gameObject());
    Time::timeScale = 1.0f;
    GameManager::gameIsActive = true;
}

// Unlike the closePause branch of AfterClick, this also swaps ads: the medium banner goes before
// the page closes, and the adaptive one is loaded once the HUD is back.
void OnMouseDownBtn::Resume() {
    Time::timeScale = 1.0f;
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
    ClosePausePage();
    ShowHud();
    if (auto* ads = AdController::instance) ads->LoadAdaptiveBannerAd();
}

void OnMouseDownBtn::Retry() {
    Time::timeScale = 1.0f;
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
    ClosePausePage();
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
}

void OnMouseDownBtn::Home() {
    Time::timeScale = 1.0f;
    if (auto* ads = AdController::instance) {
        ads->HideAdaptiveBannerAd();
        ads->HideBannerAd();
        ads->HideMediumBannerAd();
        ads->HideBannerAd();
    }
    // Static fields survive a scene change, so gameIsPause has to be cleared here or it would
    // still be set in Menu.
    ClosePausePage();
    SceneManager::LoadScene("Menu");
}
