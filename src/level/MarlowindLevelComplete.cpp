/*
 * Pays a finished level's reward, shows it and leads the player onwards. Start pays
 * GameManager::levelScore into the coin balance and schedules two calls, ShowAd at 1.5 s and
 * EnableClick at 2.5 s, so the interstitial is requested before continue and home respond. The way
 * to another level runs through stored preferences: selectedLevel is moved on or left alone, a
 * scene name goes into MarlowindLoading::nextlevel, and the Loading scene is requested. Home skips
 * that hand-over and loads Menu.
 */
#include "level/MarlowindLevelComplete.h"

#include "level/GameManager.h"
#include "level/CoinBalance.h"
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
#include "services/FirebaseInit.h"

MarlowindLevelComplete::MarlowindLevelComplete() {
    SetCallbacks(0);
    REGISTER_METHOD(MarlowindLevelComplete, EnableClick);
    REGISTER_METHOD(MarlowindLevelComplete, ShowAd);
    REGISTER_METHOD(MarlowindLevelComplete, WatchVideoForDoubleReward);
    REGISTER_METHOD(MarlowindLevelComplete, OnSuccessFullReward);
    REGISTER_METHOD(MarlowindLevelComplete, ContinueGame);
    REGISTER_METHOD(MarlowindLevelComplete, OnRetry);
    REGISTER_METHOD(MarlowindLevelComplete, GoToHome);
    REGISTER_METHOD(MarlowindLevelComplete, OnHome);
    REGISTER_METHOD(MarlowindLevelComplete, RateClick);
    REGISTER_METHOD(MarlowindLevelComplete, MoreGames);
    REGISTER_METHOD(MarlowindLevelComplete, ShareNow);
}

MarlowindLevelComplete::~MarlowindLevelComplete() {
    // Cleared only by the screen it points to, so destroying an old screen after a new one has
    // started keeps the new pointer.
    if (Instance == this) Instance = nullptr;
}

void MarlowindLevelComplete::Start() {
    Instance = this;
    Invoke("EnableClick", 2.5f);
    if (auto* ads = AdController::instance) {
        ads->HideAdaptiveBannerAd();
        ads->ShowMediumBannerAd();
    }
    btnSound = Resources::Load<AudioClip>("buttonSound");

    // Buttons flip up into place one after another.
    FlipButtonsIn(
        {{homeBtn.get(), 0.1f}, {continueBtn.get(), 0.6f}, {ReteyBtn.get(), 0.4f}, {watchVideoBtn.get(), 0.4f}});

    const int reward = GameManager::levelScore;
    if (Text* t = levelScoreTxt.get()) t->text = kPrefix + std::to_string(reward);
    // Paid before the balance is read for totalScoreTxt, so the text includes this reward.
    // levelScore itself is left as it is, because OnSuccessFullReward pays from it again.
    CoinBalance::Pay(reward);
    if (Text* t = totalScoreTxt.get())
        t->text = kPrefix + std::to_string(CoinBalance::Get());
    MarloWindMainMenu::currentSceneLoaded = "LevelComplete";
    Invoke("ShowAd", 1.5f);
    // One report per theme, not just for the theme played. The range must stay 1 to 3:
    // UnlockKeyForTheme returns null for any other number.
    if (FirebaseInit* analytics = FirebaseInit::instance)
        for (int theme = 1; theme <= 3; ++theme)
            analytics->LvelUp(PlayerPrefs::GetInt(PrefKeys::UnlockKeyForTheme(theme)));
}

void MarlowindLevelComplete::EnableClick() {
    canClick = true;
}

void MarlowindLevelComplete::ShowAd() {
    Log::Info("Level complete: interstitial due");
    if (auto* ads = AdController::instance) ads->ShowInterstitialAd();
}

void MarlowindLevelComplete::WatchVideoForDoubleReward() {
    if (auto* ads = AdController::instance) ads->ShowRewardAd(2);
}

// Pays one more levelScore, not the multiplied sum, while the text shows the total so far. With
// levelScore 50, Start has paid 50 and countReward is 1; the first call raises it to 2, pays
// another 50 and shows 100.
void MarlowindLevelComplete::OnSuccessFullReward() {
    countReward += 1;
    CoinBalance::Pay(GameManager::levelScore);
    if (Text* t = levelScoreTxt.get())
        t->text = kPrefix + std::to_string(GameManager::levelScore * countReward);
    // The balance text follows the payment too, so the screen never shows a stale balance.
    if (Text* t = totalScoreTxt.get())
        t->text = kPrefix + std::to_string(CoinBalance::Get());
}

void MarlowindLevelComplete::ContinueGame() {
    if (!canClick) return;
    if (auto* ads = AdController::instance) {
        ads->HideMediumBannerAd();
        ads->HideAdaptiveBannerAd();
    }
    ClickSound();
    FadeOutScreen();

    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    const int next = PlayerPrefs::GetInt(PrefKeys::selectedLevel) + 1;
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, next);
    ThemeLevel::Set(theme, next);

    if (theme == 1) {
        // Theme 1 goes to the Build scene until all eight attractions read 1; seven built and one
        // absent, which reads 0, still means Build.
        bool parkDone = true;
        for (const char* key : PrefKeys::attractions) parkDone = parkDone && PlayerPrefs::GetInt(key) == 1;
        MarlowindLoading::nextlevel = parkDone ? "InGame1" : "Build";
    } else if (theme == 2 || theme == 3) {
        MarlowindLoading::nextlevel = ThemeLevel::Scene(theme);
    }
    SceneManager::LoadScene("Loading");
}

void MarlowindLevelComplete::OnRetry() {
    if (auto* ads = AdController::instance) {
        ads->HideMediumBannerAd();
        ads->HideAdaptiveBannerAd();
    }
    const std::string scene = ThemeLevel::Scene(PlayerPrefs::GetInt(PrefKeys::SelectTheme));
    // An empty name keeps the nextlevel already set. selectedLevel is not touched, so the same
    // level is played again.
    if (!scene.empty()) MarlowindLoading::nextlevel = scene;
    SceneManager::LoadScene("Loading");
}

void MarlowindLevelComplete::GoToHome() {
    if (!canClick) return;
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    // Going home also counts as moving on, so selectedLevel 4 becomes 5 for the next play.
    if (theme >= 1 && theme <= 3)
        PlayerPrefs::SetInt(PrefKeys::selectedLevel, PlayerPrefs::GetInt(PrefKeys::selectedLevel) + 1);
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
    ClickSound();
    Invoke("OnHome", 0.01f);
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
}

void MarlowindLevelComplete::OnHome() {
    if (!canClick) return;
    SceneManager::LoadScene("Menu");
    if (auto* ads = AdController::instance) ads->HideAdaptiveBannerAd();
}

void MarlowindLevelComplete::RateClick() {
    Application::OpenURL(rateUrl);
}

void MarlowindLevelComplete::MoreGames() {
    ClickSound();
    Application::OpenURL(moreGamesUrl);
}

void MarlowindLevelComplete::ShareNow() {
    ClickSound();
}

void MarlowindLevelComplete::ClickSound() {
    // An absent soundKey reads 0, so clicks are heard until the player turns sound off.
    if (PlayerPrefs::GetInt(PrefKeys::soundKey) != 0 || !btnSound) return;
    if (Camera* cam = Camera::main()) AudioSource::PlayClipAtPoint(btnSound, cam->transform()->position());
}
