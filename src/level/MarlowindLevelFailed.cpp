/*
 * Shows why a level was lost together with the coin balance, and lets the player try again or
 * leave. Retry and home each work in two steps: the tapped method plays the click and starts the
 * fade, and 0.1 s later a second method tests canClick and loads the scene. selectedLevel is not
 * changed here, so the lost level stays the one to play.
 */
#include "level/MarlowindLevelFailed.h"

#include "level/CoinBalance.h"
#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "level/ResultEntrance.h"
#include "level/ScreenFade.h"
#include "level/ThemeLevel.h"
#include "menus/MarloWindMainMenu.h"
#include "menus/MarlowindLoading.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

MarlowindLevelFailed::MarlowindLevelFailed() {
    // Invoke names its targets by string in this class, so renaming EnableClick, ShowAd, OnRetry
    // or OnHome means changing the matching string as well.
    SetCallbacks(0);
    REGISTER_METHOD(MarlowindLevelFailed, EnableClick);
    REGISTER_METHOD(MarlowindLevelFailed, ShowAd);
    REGISTER_METHOD(MarlowindLevelFailed, WatchVideoForCoins);
    REGISTER_METHOD(MarlowindLevelFailed, UpdateCoins);
    REGISTER_METHOD(MarlowindLevelFailed, RetryGame);
    REGISTER_METHOD(MarlowindLevelFailed, OnRetry);
    REGISTER_METHOD(MarlowindLevelFailed, GoToHome);
    REGISTER_METHOD(MarlowindLevelFailed, OnHome);
    REGISTER_METHOD(MarlowindLevelFailed, RateClick);
    REGISTER_METHOD(MarlowindLevelFailed, MoreGames);
}

MarlowindLevelFailed::~MarlowindLevelFailed() {
    if (instance == this) instance = nullptr;
}

void MarlowindLevelFailed::Start() {
    instance = this;
    Invoke("EnableClick", 2.5f);
    if (auto* ads = AdController::instance) ads->ShowMediumBannerAd();
    btnSound = Resources::Load<AudioClip>("buttonSound");

    FlipButtonsIn({{homeBtn.get(), 0.1f}, {retryBtn.get(), 0.6f}, {watchVideoBtn.get(), 0.8f}});

    UpdateCoins();
    // Read once, so the cause has to be settled before this screen starts.
    if (Text* t = failCauseTxt.get()) t->text = std::string(FailCauseText(GameManager::failCause));
    if (Text* t = totalScoreTxt.get()) t->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::totalScore));
    MarloWindMainMenu::currentSceneLoaded = "LevelFailed";
    Invoke("ShowAd", 1.5f);
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
}

void MarlowindLevelFailed::EnableClick() {
    canClick = true;
}

void MarlowindLevelFailed::ShowAd() {
    if (auto* ads = AdController::instance) ads->ShowInterstitialAd();
}

void MarlowindLevelFailed::WatchVideoForCoins() {
    if (auto* ads = AdController::instance) ads->ShowRewardAd(1);
}

// Reads the stored balance afresh instead of adding to the text, so it can be called after any
// payment.
void MarlowindLevelFailed::UpdateCoins() {
    if (Text* t = totalCoinsTxt.get()) t->text = std::to_string(CoinBalance::Get());
}

void MarlowindLevelFailed::RetryGame() {
    ClickSound();
    FadeOutScreen();
    // OnRetry tests canClick when the delay ends, not at the tap: a tap at 2.45 s is tested at
    // 2.55 s and goes through.
    Invoke("OnRetry", 0.1f);
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
}

void MarlowindLevelFailed::OnRetry() {
    if (!canClick) return;
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
    const std::string scene = ThemeLevel::Scene(PlayerPrefs::GetInt(PrefKeys::SelectTheme));
    // With an empty scene name the earlier nextlevel stands, and Loading is still requested.
    if (!scene.empty()) MarlowindLoading::nextlevel = scene;
    SceneManager::LoadScene("Loading");
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
}

void MarlowindLevelFailed::GoToHome() {
    ClickSound();
    FadeOutScreen();
    Invoke("OnHome", 0.1f);
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
}

void MarlowindLevelFailed::OnHome() {
    if (!canClick) return;
    if (auto* ads = AdController::instance) {
        ads->HideMediumBannerAd();
        ads->HideAdaptiveBannerAd();
    }
    SceneManager::LoadScene("Menu");
}

void MarlowindLevelFailed::RateClick() {
    Application::OpenURL(rateUrl);
}

void MarlowindLevelFailed::MoreGames() {
    ClickSound();
    Application::OpenURL(moreGamesUrl);
}

void MarlowindLevelFailed::ClickSound() {
    // btnSound is null until Start has loaded it, and a click without a clip is silent.
    if (PlayerPrefs::GetInt(PrefKeys::soundKey) != 0 || !btnSound) return;
    if (Camera* cam = Camera::main()) AudioSource::PlayClipAtPoint(btnSound, cam->transform()->position());
}
