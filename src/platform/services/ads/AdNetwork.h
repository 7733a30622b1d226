#pragma once
// The advertising SDK boundary: initialisation, ad loads, banner views, the consent component and the
// main-thread executor. The game's ad manager is its only caller. AdNetwork::Get() is the running
// engine's network (the local one, AdNetwork.Local.cpp), or none before an engine with ads exists.
// Call it from the main thread only; answers that arrive on the worker must be posted to mainThread()
// before they call back into the network or touch engine objects.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ads/AdObjects.h"
#include "platform/services/ads/AdTypes.h"
#include "platform/services/ads/Consent.h"
#include "platform/services/ads/MainThreadExecutor.h"

template <class T>
using AdLoadCallback = std::function<void(std::shared_ptr<T> ad, std::optional<AdError> error)>;
using InitializationCallback = std::function<void(std::optional<InitializationStatus> status)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    static AdNetwork* Get();

    // Starts the SDK; the callback gets the adapters' states, or none when initialisation failed.
    virtual void Initialize(InitializationCallback onComplete) = 0;
    // Load completions and initialisation then arrive on the main thread (through mainThread()) instead
    // of the network's worker thread.
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;

    // Each answers once, with an ad or an error.
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  AdLoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              AdLoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                          AdLoadCallback<RewardedInterstitialAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                             AdLoadCallback<AppOpenAd> onLoaded) = 0;
    // A view at this place; nothing shows until LoadAd fills it.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;

    virtual ConsentInformation& consentInformation() = 0;
    virtual ConsentForm& consentForm() = 0;
    // Runs posted work on the engine's main thread during the next frame.
    virtual MainThreadExecutor& mainThread() = 0;
};
