#pragma once
// The ad objects an app holds: full-screen formats loaded through AdNetwork and shown once, and banner
// views that stay on screen until hidden or destroyed. Methods are called on the main thread; events
// are raised on the main thread (they come from the player's taps and the ad's own clock).
#include <functional>
#include <memory>

#include "platform/services/ads/AdTypes.h"

// Interstitial, rewarded, rewarded interstitial and app-open ads.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<AdError> OnAdFullScreenContentFailed;

    AdFormat format() const { return format_; }
    // Loaded, not yet shown, not expired and not destroyed.
    virtual bool CanShowAd() const = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    // Frees the ad. One on screen plays on and still reports its close, so nobody waits forever.
    virtual void Destroy() = 0;

protected:
    explicit FullScreenAd(AdFormat f) : format_(f) {}
    using RewardCallback = std::function<void(AdReward)>;
    virtual void ShowImpl(RewardCallback onUserEarnedReward) = 0;

private:
    AdFormat format_;
};

class InterstitialAd : public FullScreenAd {
public:
    void Show() { ShowImpl({}); }

protected:
    InterstitialAd() : FullScreenAd(AdFormat::Interstitial) {}
};

class AppOpenAd : public FullScreenAd {
public:
    void Show() { ShowImpl({}); }

protected:
    AppOpenAd() : FullScreenAd(AdFormat::AppOpen) {}
};

// Grants its reward through the callback given to Show, only when watched to the end.
class RewardedAd : public FullScreenAd {
public:
    void Show(std::function<void(AdReward)> onUserEarnedReward) { ShowImpl(std::move(onUserEarnedReward)); }
    virtual AdReward GetRewardItem() const = 0;

protected:
    RewardedAd() : FullScreenAd(AdFormat::Rewarded) {}
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    void Show(std::function<void(AdReward)> onUserEarnedReward) { ShowImpl(std::move(onUserEarnedReward)); }
    virtual AdReward GetRewardItem() const = 0;

protected:
    RewardedInterstitialAd() : FullScreenAd(AdFormat::RewardedInterstitial) {}
};

// A banner at a fixed place on screen. Visible from creation (once loaded) until Hide.
class BannerView {
public:
    virtual ~BannerView() = default;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<AdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;

    // Each load replaces the creative; a failed load leaves the old one in place.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the view off screen for good.
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    // The view's size on screen now, pixels.
    virtual float GetWidthInPixels() const = 0;
    virtual float GetHeightInPixels() const = 0;
};
