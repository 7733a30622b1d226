#pragma once
// The ad facade that screens call. It lives in the first scene for the whole run; until it exists every
// screen skips its ad calls (`if (auto* ads = AdController::instance) ads->ShowBannerAd();`).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class GameObject;

class AdController : public Behaviour {
public:
    static inline AdController* instance = nullptr;

    // The latest app version the remote configuration announced; the placeholder until one was read.
    static constexpr const char* kNoAppVersion = "false";
    static inline std::string AppVersion = kNoAppVersion;
    // The app-update prompt; inactive until the remote configuration shows it. Survives with the facade.
    Ref<GameObject> AppUpdatePopup;

    AdController();
    // Update prompt buttons: open the game's store page and hide the prompt / just hide it.
    void Updateapp();
    void CloseUpdatepop();

    virtual void LoadInterstitialAd() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void LoadRewardlAd() = 0;
    // count: what the video pays (1 = 1000 coins, 2 = double the level reward, 3 = unlock coaster 2).
    virtual void ShowRewardAd(int count) = 0;
    virtual void LoadBannerAd() = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    virtual void DestroyBannerAd() = 0;
    virtual void LoadMediumBannerAd() = 0;
    virtual void ShowMediumBannerAd() = 0;
    virtual void HideMediumBannerAd() = 0;
    virtual void DestroyMediumBannerAd() = 0;
    virtual void ShowTopRightBannerAd() = 0;
    virtual void HideTopRightBannerAd() = 0;
    virtual void LoadAdaptiveBannerAd() = 0;
    virtual void HideAdaptiveBannerAd() = 0;
    virtual void DestroyAdaptiveBannerAd() = 0;
    virtual void LoadCollapsibleBannerAd() = 0;
    virtual void ShowAppOpenAd() = 0;
    virtual void RequestAppOpen() = 0;
    virtual void LoadRewardedInterstitialAd() = 0;
    virtual void ShowRewardedInterstitialAd() = 0;
};
