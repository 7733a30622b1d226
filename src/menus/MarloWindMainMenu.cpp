/*
 * Runs the main menu: page buttons hide the 3D objects and open a page, while play and settings
 * fade out and change scene a moment later. Start publishes the instance that the page-closed
 * callback uses to bring the 3D objects back, and the destructor withdraws both. Ads are reached
 * through a controller that may be absent, in which case those steps are skipped.
 */
#include "menus/MarloWindMainMenu.h"

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "level/ScreenFade.h"
#include "menus/MarlowindLoading.h"
#include "menus/MenuClick.h"
#include "menus/MenuPages.h"
#include "menus/StoreLinks.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

MarloWindMainMenu::MarloWindMainMenu() {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(MarloWindMainMenu, LoadOnPlay);
    REGISTER_METHOD(MarloWindMainMenu, LoadNext);
    REGISTER_METHOD(MarloWindMainMenu, LoadOnSettings);
    REGISTER_METHOD(MarloWindMainMenu, LoadSettings);
    REGISTER_METHOD(MarloWindMainMenu, DailyBonus);
    REGISTER_METHOD(MarloWindMainMenu, FreeRewards);
    REGISTER_METHOD(MarloWindMainMenu, AboutUs);
    REGISTER_METHOD(MarloWindMainMenu, BackON);
    REGISTER_METHOD(MarloWindMainMenu, OnExitButtonClicked);
    REGISTER_METHOD(MarloWindMainMenu, QuitYes);
    REGISTER_METHOD(MarloWindMainMenu, QuitNo);
    REGISTER_METHOD(MarloWindMainMenu, OnQuitNo);
    REGISTER_METHOD(MarloWindMainMenu, BuildEnvironment);
    REGISTER_METHOD(MarloWindMainMenu, MoreGames);
    REGISTER_METHOD(MarloWindMainMenu, Rate_US);
    REGISTER_METHOD(MarloWindMainMenu, Achievement);
    REGISTER_METHOD(MarloWindMainMenu, LeaderBoard);
    REGISTER_METHOD(MarloWindMainMenu, ShowBannerAd);
    REGISTER_METHOD(MarloWindMainMenu, HideBannerAd);
    REGISTER_METHOD(MarloWindMainMenu, FadeButtons);
}

MarloWindMainMenu::~MarloWindMainMenu() {
    // Another menu may have taken over the instance and the callback by now, so only their current
    // owner clears them.
    if (instance == this) {
        instance = nullptr;
        MenuPages::onPageClosed = nullptr;
    }
}

void MarloWindMainMenu::OnEnable() {
    currentSceneLoaded = "Menu";
    // Invoke takes the method by name, so ShowBannerAd has to stay registered in the constructor.
    Invoke("ShowBannerAd", 0.5f);
}

void MarloWindMainMenu::ApplyThemeUnlocks() {
    using namespace PrefKeys;
    // With unlockLevels at 3 and both SelectTheme and Unlock_Theme at 1, this raises Unlock_Theme
    // to 2; the next check then fails, as 1 is below 2. With SelectTheme at 2 and
    // unlockLevelsMountain at 3 as well, the same call goes on to 3.
    if (PlayerPrefs::GetInt(unlockLevels) >= 3 &&
        PlayerPrefs::GetInt(SelectTheme) >= PlayerPrefs::GetInt(Unlock_Theme))
        PlayerPrefs::SetInt(Unlock_Theme, 2);
    // Read again: the step above may just have changed it.
    if (PlayerPrefs::GetInt(unlockLevelsMountain) >= 3 &&
        PlayerPrefs::GetInt(SelectTheme) >= PlayerPrefs::GetInt(Unlock_Theme))
        PlayerPrefs::SetInt(Unlock_Theme, 3);
}

void MarloWindMainMenu::Start() {
    instance = this;
    // The daily bonus and free rewards pages close themselves and hand back to the menu.
    MenuPages::onPageClosed = [] {
        // Looks the menu up at call time instead of capturing this, so the call goes to whichever
        // menu is current.
        if (instance) instance->BackON();
    };
    Application::targetFrameRate = kTargetFrameRate;
    ApplyThemeUnlocks();
    SetQuitScale(1.0f);
    // A missing clip leaves btnSound null instead of asking Load for it.
    btnSound = Resources::Has<AudioClip>("Button") ? Resources::Load<AudioClip>("Button") : nullptr;
    if (GameObject* t = title.get())
        Tween::MoveFromY(t, kTitleFromY, kTitleSlideTime).SetEase(EaseType::easeOutCubic);
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
}

void MarloWindMainMenu::Update() {
    // Read each frame, so a balance changed while the menu is open shows without a refresh call.
    if (Text* t = totalCoinsTxt.get()) t->text = std::to_string(CoinBalance::Get());
}

void MarloWindMainMenu::Click() {
    MenuClick();
}

void MarloWindMainMenu::Show3d(bool on) {
    for (auto& o : objects3d)
        if (GameObject* g = o.get()) g->SetActive(on);
}

void MarloWindMainMenu::OpenPage(const Ref<GameObject>& page) {
    Click();
    Show3d(false);
    if (GameObject* g = page.get()) g->SetActive(true);
}

void MarloWindMainMenu::SetQuitScale(float s) {
    if (Image* page = quitPage.get()) page->transform()->localScale = Vector3(s, s, s);
}

void MarloWindMainMenu::LoadOnPlay() {
    Click();
    FadeOutScreen();
    // The short delay lets the click and fade begin before the scene change.
    Invoke("LoadNext", 0.1f);
}

void MarloWindMainMenu::LoadNext() {
    SceneManager::LoadScene("LevelSelection");
}

void MarloWindMainMenu::LoadOnSettings() {
    HideBannerAd();
    Click();
    FadeOutScreen();
    Invoke("LoadSettings", 0.1f);
}

void MarloWindMainMenu::LoadSettings() {
    SceneManager::LoadScene("Settings");
}

void MarloWindMainMenu::DailyBonus() {
    OpenPage(dailybonuspage);
}
void MarloWindMainMenu::FreeRewards() {
    OpenPage(freerewardspage);
}
void MarloWindMainMenu::AboutUs() {
    OpenPage(aboutuspage);
}

void MarloWindMainMenu::BackON() {
    Show3d(true);
}

void MarloWindMainMenu::OnExitButtonClicked() {
    Show3d(false);
    // The page starts inactive so it never shows before it is asked for.
    if (Image* page = quitPage.get()) page->gameObject()->SetActive(true);
    // QuitNo hides the page by scaling it to zero and leaves it active, so activating alone would
    // not bring it back on a second opening.
    SetQuitScale(1.0f);
    if (auto* ads = AdController::instance) ads->ShowMediumBannerAd();
}

void MarloWindMainMenu::QuitYes() {
    Application::Quit();
}

void MarloWindMainMenu::QuitNo() {
    BackON();
    SetQuitScale(0.0f);
    if (auto* ads = AdController::instance) ads->HideMediumBannerAd();
}

void MarloWindMainMenu::OnQuitNo() {
    SetQuitScale(1.0f);
}

void MarloWindMainMenu::BuildEnvironment() {
    SceneManager::LoadScene("Build");
}

void MarloWindMainMenu::MoreGames() {
    Click();
    Application::OpenURL(StoreLinks::current().developerPage);
}

void MarloWindMainMenu::Rate_US() {
    Click();
    Application::OpenURL(StoreLinks::current().gamePage);
}

void MarloWindMainMenu::Achievement() {
    Click();
}
void MarloWindMainMenu::LeaderBoard() {
    Click();
}

void MarloWindMainMenu::ShowBannerAd() {
    if (auto* ads = AdController::instance) ads->ShowBannerAd();
}

void MarloWindMainMenu::HideBannerAd() {
    if (auto* ads = AdController::instance) ads->HideBannerAd();
}

void MarloWindMainMenu::FillAmountValue(float currentVal) {
    if (Image* bg = loadingBg.get()) bg->SetFillAmount(currentVal);
    // Below full, only the bar changes. At 1 or above the load starts, and the loading screen, if
    // one exists, receives the operation.
    if (currentVal < 1.0f) return;
    auto op = SceneManager::LoadSceneAsync("LevelSelection");
    if (MarlowindLoading* loading = MarlowindLoading::Instance()) loading->AsyncOperationObj = op;
}

void MarloWindMainMenu::FadeButtons() {
    // Sets full opacity at once, with no tween; images without a CanvasGroup are left alone.
    for (auto& b : fadeButtons)
        if (Image* img = b.get())
            if (auto* group = img->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
}
