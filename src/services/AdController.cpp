/*
 * Relays ad requests to the AdmobManager instance, dropping them when there is none, and runs the
 * app-update prompt. Start publishes this object as the shared instance and the destructor
 * withdraws it. The prompt takes a turn in the modal queue, which CloseUpdatepop must give back.
 */
#include "services/AdController.h"

#include "platform/core/Core.h"
#include "platform/services/ServiceSettings.h"
#include "services/AdmobManager.h"

using Adsetup2023::AdmobManager;

AdController::AdController() {
    SetCallbacks(0);
    REGISTER_METHOD(AdController, LoadSceneWithDelay);
    REGISTER_METHOD(AdController, Updateapp);
    REGISTER_METHOD(AdController, CloseUpdatepop);
    REGISTER_METHOD(AdController, ShowAppOpen);
}

AdController::~AdController() {
    // Clears the pointer only if it is this object, so destroying another facade does not
    // unpublish the live one.
    if (instance == this) instance = nullptr;
}

void AdController::Start() {
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdController::OnApplicationPause(bool paused) {
    Log::Info(std::string("OnApplicationPause: ") + (paused ? "true" : "false"));
    // Only the return to the foreground asks for an app-open ad.
    if (!paused) ShowAppOpenAd();
}

// Each ad call goes to the manager when there is one.
#define FORWARD(Facade, Manager)                                    \
    void AdController::Facade() {                                   \
        if (AdmobManager* m = AdmobManager::instance) m->Manager(); \
    }
// The two names can differ: ShowBannerAd maps to the manager's ShowBanner, which loads a missing
// banner, not to its ShowBannerAd, which only shows an existing one.
FORWARD(LoadInterstitialAd, LoadInterstitialAd)
FORWARD(ShowInterstitialAd, ShowInterstitialAd)
FORWARD(LoadRewardlAd, LoadRewardAd)
FORWARD(LoadBannerAd, LoadBannerAd)
FORWARD(ShowBannerAd, ShowBanner)
FORWARD(HideBannerAd, HideBannerAd)
FORWARD(DestroyBannerAd, DestroyBannerAd)
FORWARD(LoadMediumBannerAd, LoadMediumBannerAd)
FORWARD(ShowMediumBannerAd, ShowMediumBanner)
FORWARD(HideMediumBannerAd, HideMediumBannerAd)
FORWARD(DestroyMediumBannerAd, DestroyMediumBannerAd)
FORWARD(ShowTopRightBannerAd, ShowTopRightBanner)
FORWARD(HideTopRightBannerAd, HideTopRightBannerAd)
FORWARD(LoadAdaptiveBannerAd, RequestAdaptiveBanner)
FORWARD(HideAdaptiveBannerAd, HideAdaptiveBanner)
FORWARD(DestroyAdaptiveBannerAd, DestroyAdaptiveBanner)
FORWARD(LoadCollapsibleBannerAd, LoadCollapsiveBannerAd)
FORWARD(ShowAppOpenAd, ShowAppOpenAd)
FORWARD(RequestAppOpen, LoadAppOpenAd)
FORWARD(LoadRewardedInterstitialAd, LoadRewardedInterstitialAd)
FORWARD(ShowRewardedInterstitialAd, ShowRewardedInterstitialAd)
#undef FORWARD

void AdController::ShowRewardAd(int count) {
    // Remembered even without a manager: the reward callbacks read it when a reward arrives.
    rewardType = count;
    if (AdmobManager* m = AdmobManager::instance) m->ShowRewardAd();
}

void AdController::LoadSceneWithDelay() {
    SceneManager::LoadScene(1);
}

void AdController::Updateapp() {
    Application::OpenURL(ServiceSettings::current().storeUrl);
    // Goes through the close method so that the queue turn is released too.
    CloseUpdatepop();
}

void AdController::ShowUpdatePopup() {
    // A turn already held means the prompt is queued or showing, so repeated calls do not queue it
    // twice.
    if (updateTurn_.held()) return;
    updateTurn_ = ModalQueue::Show("AppUpdatePopup", [this] {
        if (GameObject* popup = AppUpdatePopup.get()) popup->SetActive(true);
    });
}

void AdController::CloseUpdatepop() {
    if (GameObject* popup = AppUpdatePopup.get()) popup->SetActive(false);
    // Released after hiding, so the next dialog does not open over this one, and even without a
    // popup object, so the queue is not left blocked.
    updateTurn_.Release();
}
