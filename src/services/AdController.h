#pragma once
// The ad facade that screens call. It lives in the first scene for the whole run; until it exists every
// screen skips its ad calls (`if (auto* ads = AdController::instance) ads->ShowBannerAd();`). Each ad
// operation forwards to the ad manager when one exists and does nothing otherwise.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/ModalQueue.h"

class GameObject;

class AdController : public Behaviour {
public:
    static inline AdController* instance = nullptr;  // the live facade, set when it starts
    // Latest app version the remote configuration announced; the placeholder until one was read.
    static constexpr const char* kNoAppVersion = "false";
    static inline std::string AppVersion = kNoAppVersion;

    // Ad unit identifiers, a production and a test one per format. Production ones equal the test ones
    // until a release build sets them; the five banner kinds share one banner unit.
    static constexpr const char* kTestAppOpen = "local-test/app-open";
    static constexpr const char* kTestInterstitial = "local-test/interstitial";
    static constexpr const char* kTestRewardedInterstitial = "local-test/rewarded-interstitial";
    static constexpr const char* kTestBanner = "local-test/banner";
    static constexpr const char* kTestRewarded = "local-test/rewarded";
    static constexpr const char* kTestNative = "local-test/native";

    std::string appOpenId = kTestAppOpen, appOpenTestId = kTestAppOpen;
    std::string adMobInterstitialId = kTestInterstitial, adMobInterstitialTestId = kTestInterstitial;
    std::string adMobRewardedInterstitialId = kTestRewardedInterstitial,
                adMobRewardedInterstitialTestId = kTestRewardedInterstitial;
    std::string adMobBannerId = kTestBanner, adMobBannerTestId = kTestBanner;
    std::string adMobMediumBannerId = kTestBanner, adMobMediumBannerTestId = kTestBanner;
    std::string adMobAdaptiveBannerId = kTestBanner, adMobAdaptiveBannerTestId = kTestBanner;
    std::string adMobTopRightBannerId = kTestBanner, adMobTopRightBannerTestId = kTestBanner;
    std::string adMobCollapsibleBannerId = kTestBanner, adMobCollapsibleBannerTestId = kTestBanner;
    std::string adMobRewardId = kTestRewarded, adMobRewardTestId = kTestRewarded;
    std::string nativeAdId = kTestNative, nativeAdTestId = kTestNative;  // nothing uses the native pair
    bool useTestAds = true;                                              // use the test column

    Ref<GameObject> AppUpdatePopup;  // the app-update prompt, hidden until the remote configuration shows it
    // What the rewarded video being shown pays (1 = 1000 coins, 2 = double the level reward, 3 = unlock
    // coaster 2); kept after a payment.
    int rewardType = 0;

    AdController();
    ~AdController() override;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    virtual void LoadInterstitialAd();
    virtual void ShowInterstitialAd();
    virtual void LoadRewardlAd();
    // count: what the video pays (1 = 1000 coins, 2 = double the level reward, 3 = unlock coaster 2).
    virtual void ShowRewardAd(int count);
    virtual void LoadBannerAd();
    virtual void ShowBannerAd();
    virtual void HideBannerAd();
    virtual void DestroyBannerAd();
    virtual void LoadMediumBannerAd();
    virtual void ShowMediumBannerAd();
    virtual void HideMediumBannerAd();
    virtual void DestroyMediumBannerAd();
    virtual void ShowTopRightBannerAd();
    virtual void HideTopRightBannerAd();
    virtual void LoadAdaptiveBannerAd();
    virtual void HideAdaptiveBannerAd();
    virtual void DestroyAdaptiveBannerAd();
    virtual void LoadCollapsibleBannerAd();
    virtual void ShowAppOpenAd();
    virtual void RequestAppOpen();
    virtual void LoadRewardedInterstitialAd();
    virtual void ShowRewardedInterstitialAd();

    void ShowAppOpen() { ShowAppOpenAd(); }
    // Loads the scene at build index 1.
    void LoadSceneWithDelay();
    // Shows the update prompt when no other dialog is up, else once the one before it is answered.
    void ShowUpdatePopup();
    // Opens the app's store page and hides the update prompt.
    void Updateapp();
    void CloseUpdatepop();

private:
    ModalQueue::Slot updateTurn_;
};
