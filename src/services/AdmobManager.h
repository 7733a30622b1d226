#pragma once
// The only code that talks to the advertising SDK: runs the consent flow, initialises the SDK, loads,
// shows, hides and destroys every ad format, reloads full-screen ads after they close or fail, keeps the
// showing flags and hands a watched rewarded video to the reward callbacks. Lives for the whole run.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/RunContext.h"
#include "platform/services/ads/AdNetwork.h"

class AdController;
class Button;

namespace Adsetup2023 {

enum class AppState { Background, Foreground };

class AdmobManager : public Behaviour {
public:
    using Clock = std::chrono::system_clock;

    static inline AdmobManager* instance = nullptr;  // the live manager, set when it starts
    // No value: initialisation never started or failed; false: running; true: done.
    static inline std::optional<bool> _isInitialized;

    Ref<AdController> adController;  // source of the ad unit identifiers

    std::shared_ptr<InterstitialAd> _interstitialAd;
    std::shared_ptr<RewardedAd> _rewardedAd;
    std::shared_ptr<RewardedInterstitialAd> _rewardedInterstitialAd;
    std::shared_ptr<AppOpenAd> _appOpenAd;
    std::shared_ptr<BannerView> _bannerView;
    std::shared_ptr<BannerView> _mediumBannerView;
    std::shared_ptr<BannerView> _adaptiveBannerView;
    std::shared_ptr<BannerView> _topRightBannerView;

    const Clock::duration TIMEOUT = std::chrono::hours(4);  // how long a loaded app-open ad stays usable
    Clock::time_point _expireTime;
    bool isInterstitialIsShowing = false;  // shown, and closed less than 2 s ago at most
    bool isRewardAdIsShowing = false;      // shown, and closed less than 1 s ago at most
    Ref<Button> _privacyButton;            // not used by the manager

    // Consent debug settings: this device hash gets the debug geography (a build setting).
    std::string testDeviceHashedId = "5C0A57E2D21FE4B1C9D3A8E6F7B5D4C3";
    // LoadAppOpenAd loads nothing unless set; with it, app-open ads load and keep the expiry rule.
    bool appOpenLoading = false;
    // Wall clock for the app-open expiry; tests move it.
    std::function<Clock::time_point()> now = [] { return Run::Clock().Now(); };

    AdmobManager();
    ~AdmobManager() override;

    void Start() override;

    // Consent and start-up.
    void ShowPrivacyOptionsForm();
    void OnConsentInfoUpdated(std::optional<FormError> error);

    // Interstitial.
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    bool isInterstitialAdLoaded() const;
    void IsInterstitialShown();

    // Rewarded.
    void LoadRewardAd();
    void ShowRewardAd();
    void DestroyRewardAd();
    bool isRewardLoaded() const;
    void IsRewardShown();

    // Banners.
    void CreateBannerView();
    void LoadBannerAd();
    void ShowBanner();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void CreateMediumBannerView();
    void LoadMediumBannerAd();
    void ShowMediumBanner();
    void ShowMediumBannerAd();
    void HideMediumBannerAd();
    void DestroyMediumBannerAd();
    void CreateTopRightBannerView();
    void LoadTopRightBannerAd();
    void ShowTopRightBanner();
    void ShowTopRightBannerAd();
    void HideTopRightBannerAd();
    void DestroyTopRightBannerAd();
    void RequestAdaptiveBanner();
    void HideAdaptiveBanner();
    void DestroyAdaptiveBanner();
    void LoadCollapsiveBannerAd();

    // App open.
    void LoadAppOpenAd();
    void OnAppOpenAdLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error);
    void ShowAppOpenAd();
    void DestroyAppOpenAd();
    void OnAppStateChanged(AppState state);

    // Rewarded interstitial.
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void DestroyRewardedInterstitialAd();

    void LogInterstitialResponseInfo();
    void LogRewardResponseInfo();
    void LogBannerResponseInfo();
    void LogMediumBannerResponseInfo();
    void LogTopRightBannerResponseInfo();
    void LogResponseInfo();
    void LogResponseRewardedInterstitialInfo();

private:
    void InitializeAds();
    void RequestConsent();
    // Hands work to the main thread's next frame; skipped if the manager is gone by then.
    void Post(std::function<void()> fn);
    std::string UnitId(const std::string AdController::*production,
                       const std::string AdController::*test) const;
    void RegisterInterstitialEvents(const std::shared_ptr<InterstitialAd>& ad);
    void RegisterRewardEvents(const std::shared_ptr<RewardedAd>& ad);
    void RegisterRewardedInterstitialEvents(const std::shared_ptr<RewardedInterstitialAd>& ad);
    void RegisterAppOpenEvents(const std::shared_ptr<AppOpenAd>& ad);
    void RegisterBannerEvents(BannerView& view, const std::string& kind);

    AdNetwork* network_ = nullptr;
    // Collapsible banners stay on screen once loaded; the manager keeps them alive but offers no control.
    std::vector<std::shared_ptr<BannerView>> collapsibleViews_;
};

}  // namespace Adsetup2023
