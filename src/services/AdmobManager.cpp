/*
 * Takes full-screen ads from request to screen: Start connects the network, begins initialisation
 * and asks for consent, and the initialisation callback queues the first interstitial and rewarded
 * loads. A load stores its ad in a member that the matching show, destroy and log methods then
 * use. Network callbacks hold a Ref to the manager and check it before touching members, and work
 * that needs the main thread goes through Post. Interstitial and rewarded ads renew themselves
 * with delayed Invoke calls after closing or failing to open, while their showing flags hold back
 * the app-open ad.
 */
#include "services/AdmobManager.h"

#include "platform/core/Core.h"
#include "services/AdController.h"
#include "services/CallBacksController.h"

namespace Adsetup2023 {

namespace {
// The amount is logged as received, in millionths of the currency unit, with no division:
// valueMicros 2500 in USD gives "Interstitial ad paid 2500 USD.".
std::string Paid(const char* what, const AdValue& v) {
    return std::string(what) + " ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".";
}
}  // namespace

AdmobManager::AdmobManager() {
    SetCallbacks(0);
    // The closed and failed handlers pass method names as strings to Invoke, so
    // LoadInterstitialAd, IsInterstitialShown, LoadRewardAd and IsRewardShown must stay registered
    // under exactly these names.
    REGISTER_METHOD(AdmobManager, ShowPrivacyOptionsForm);
    REGISTER_METHOD(AdmobManager, LoadInterstitialAd);
    REGISTER_METHOD(AdmobManager, ShowInterstitialAd);
    REGISTER_METHOD(AdmobManager, DestroyInterstitialAd);
    REGISTER_METHOD(AdmobManager, IsInterstitialShown);
    REGISTER_METHOD(AdmobManager, LoadRewardAd);
    REGISTER_METHOD(AdmobManager, ShowRewardAd);
    REGISTER_METHOD(AdmobManager, DestroyRewardAd);
    REGISTER_METHOD(AdmobManager, IsRewardShown);
    REGISTER_METHOD(AdmobManager, ShowBanner);
    REGISTER_METHOD(AdmobManager, HideBannerAd);
    REGISTER_METHOD(AdmobManager, ShowMediumBanner);
    REGISTER_METHOD(AdmobManager, HideMediumBannerAd);
    REGISTER_METHOD(AdmobManager, ShowTopRightBanner);
    REGISTER_METHOD(AdmobManager, HideTopRightBannerAd);
    REGISTER_METHOD(AdmobManager, RequestAdaptiveBanner);
    REGISTER_METHOD(AdmobManager, HideAdaptiveBanner);
    REGISTER_METHOD(AdmobManager, LoadCollapsiveBannerAd);
    REGISTER_METHOD(AdmobManager, LoadAppOpenAd);
    REGISTER_METHOD(AdmobManager, ShowAppOpenAd);
    REGISTER_METHOD(AdmobManager, LoadRewardedInterstitialAd);
    REGISTER_METHOD(AdmobManager, ShowRewardedInterstitialAd);
}

AdmobManager::~AdmobManager() {
    // Only the manager that `instance` points to clears the shared state. If a newer one has
    // already started, the old one's destruction leaves its pointer and initialisation state
    // alone.
    if (instance == this) {
        instance = nullptr;
        // The SDK goes with the engine that ran it; a later run initialises afresh.
        _isInitialized.reset();
    }
}

void AdmobManager::Start() {
    instance = this;
    // Must come before InitializeAds, which uses network_ without checking it. When there is no
    // network the pointer stays null, and the load and consent methods return early on it.
    network_ = AdNetwork::Get();
    if (!network_) {
        Log::Warning("No ad network in this run: ads are off.");
        return;
    }
    network_->SetRaiseAdEventsOnMainThread(true);
    InitializeAds();
    RequestConsent();
}

// Work is dropped when there is no network. Otherwise it is queued with a Ref that is checked just
// before it runs, which is why callers may capture a bare `this` or `m` in what they post.
void AdmobManager::Post(std::function<void()> fn) {
    if (!network_) return;
    Ref<AdmobManager> self(this);
    network_->mainThread().Post([self, fn = std::move(fn)] {
        if (self) fn();
    });
}

// The two arguments are pointers to members, so one function serves every ad format. With
// useTestAds set, the interstitial load gets adMobInterstitialTestId, otherwise
// adMobInterstitialId. With no controller attached the result is an empty string.
std::string AdmobManager::UnitId(const std::string AdController::*production,
                                 const std::string AdController::*test) const {
    const AdController* c = adController.get();
    if (!c) return {};
    return c->useTestAds ? c->*test : c->*production;
}

// ---------------------------------------------------------------------------------------------------
// Consent and initialisation

void AdmobManager::RequestConsent() {
    if (!network_) return;
    ConsentDebugSettings debug;
    debug.debugGeography = DebugGeography::EEA;
    debug.testDeviceHashedIds = {testDeviceHashedId};
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.debugSettings = debug;
    Ref<AdmobManager> self(this);
    network_->consentInformation().Update(request, [self](std::optional<FormError> error) {
        // The answer can arrive after the manager is gone, in which case it is ignored. An empty
        // error means the update succeeded.
        if (AdmobManager* m = self.get()) m->OnConsentInfoUpdated(std::move(error));
    });
}

void AdmobManager::OnConsentInfoUpdated(std::optional<FormError> error) {
    // A failed update ends the consent flow here: no form is loaded, and nothing asks again until
    // RequestConsent runs once more.
    if (error) {
        Log::Error("Consent information update failed: " + error->GetMessage());
        return;
    }
    if (!network_) return;
    // The form appears only if the consent state just fetched calls for it, so this has to follow
    // a successful update. The callback captures nothing and can outlive the manager.
    network_->consentForm().LoadAndShowConsentFormIfRequired([](std::optional<FormError> formError) {
        if (formError) Log::Error("Consent form error: " + formError->GetMessage());
    });
}

void AdmobManager::ShowPrivacyOptionsForm() {
    if (!network_) return;
    // The stored consent state has to be cleared before the new request. Otherwise a user who has
    // already answered would not be shown the form again.
    network_->consentInformation().Reset();
    RequestConsent();
}

void AdmobManager::InitializeAds() {
    // Both false (running) and true (done) stop a second start. The state is static, so it also
    // holds across manager objects until the live one is destroyed.
    if (_isInitialized.has_value()) return;
    _isInitialized = false;
    Log::Info("Initializing the mobile ads SDK.");
    Ref<AdmobManager> self(this);
    network_->Initialize([self](std::optional<InitializationStatus> status) {
        AdmobManager* m = self.get();
        if (!m) return;
        // Posting moves the first loads to the main thread, whichever thread the network answers
        // on, and drops them if the manager is destroyed before they run.
        m->Post([m] {
            m->LoadInterstitialAd();
            m->LoadRewardAd();
        });
        if (status) {
            for (const auto& [name, adapter] : status->adapters)
                Log::Info("Adapter " + name + " is " + AdapterStateName(adapter.state));
            _isInitialized = true;
        } else {
            Log::Error("Mobile ads SDK initialization failed.");
            // Back to no value, so that a later InitializeAds call can try again. Leaving false
            // here would look like a start still in progress and block it.
            _isInitialized.reset();
        }
    });
}

// ---------------------------------------------------------------------------------------------------
// Interstitial

void AdmobManager::LoadInterstitialAd() {
    if (!network_) return;
    const std::string unit =
        UnitId(&AdController::adMobInterstitialId, &AdController::adMobInterstitialTestId);
    // The held ad goes before the request is sent, so until the answer arrives
    // isInterstitialAdLoaded returns false and ShowInterstitialAd takes its not-ready branch.
    if (_interstitialAd) DestroyInterstitialAd();
    Log::Info("Loading the interstitial ad.");
    Ref<AdmobManager> self(this);
    network_->LoadInterstitial(
        unit, AdRequest{}, [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            AdmobManager* m = self.get();
            if (!m) return;
            // A failed load stores nothing and schedules no retry. The next attempt comes from a
            // caller, for example ShowInterstitialAd when it finds nothing ready.
            if (error) {
                m->Post([msg = error->ToString()] {
                    Log::Error("Interstitial ad failed to load an ad with error : " + msg);
                });
                return;
            }
            if (!ad) {
                m->Post([] {
                    Log::Error(
                        "Unexpected error: Interstitial load event fired with null ad and null error.");
                });
                return;
            }
            // The interstitial that answers last is the one kept.
            if (m->_interstitialAd && m->_interstitialAd != ad) m->_interstitialAd->Destroy();
            // The ad is stored before the posted log runs, because LogInterstitialResponseInfo
            // reads the member and not the callback's argument.
            m->_interstitialAd = ad;
            // Handlers belong to the ad object, so each newly loaded ad needs its own
            // registration. Without it, closing the ad would not trigger the next load.
            m->RegisterInterstitialEvents(ad);
            m->Post([m] {
                Log::Info("Interstitial ad loaded.");
                m->LogInterstitialResponseInfo();
            });
        });
}

void AdmobManager::ShowInterstitialAd() {
    // Readiness is judged now, but the ad is shown later from the main thread queue. With nothing
    // ready, the call starts a load instead and shows nothing when that load finishes, so the
    // caller has to ask again.
    if (isInterstitialAdLoaded()) {
        Post([this] {
            // The ad may have been destroyed between the check above and this queued step, for
            // instance by a new load.
            if (!_interstitialAd) return;
            Log::Info("Showing interstitial ad.");
            _interstitialAd->Show();
            // ShowAppOpenAd refuses to show while this is set. After a normal close,
            // IsInterstitialShown clears it.
            isInterstitialIsShowing = true;
        });
    } else {
        // LoadInterstitialAd also destroys an ad that is still held but can no longer be shown, so
        // a used ad does not block the replacement.
        Post([this] {
            Log::Warning("Interstitial ad is not ready yet.");
            LoadInterstitialAd();
        });
    }
}

// Does nothing when no ad is held. Resetting the pointer after Destroy keeps later checks from
// reaching a destroyed ad.
void AdmobManager::DestroyInterstitialAd() {
    if (!_interstitialAd) return;
    Log::Info("Destroying interstitial ad.");
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// Holding an ad is not enough: one that has already been shown stays in the member until the next
// load, and CanShowAd is what rules it out.
bool AdmobManager::isInterstitialAdLoaded() const {
    return _interstitialAd && _interstitialAd->CanShowAd();
}

// Clears the showing flag; it does not report it. The closed handler schedules it by name.
void AdmobManager::IsInterstitialShown() {
    isInterstitialIsShowing = false;
}

// Handlers that only log capture nothing. The two that schedule a reload keep a Ref and go through
// Post, so Invoke runs on the main thread and only on a live manager.
void AdmobManager::RegisterInterstitialEvents(const std::shared_ptr<InterstitialAd>& ad) {
    Ref<AdmobManager> self(this);
    ad->OnAdPaid += [](AdValue v) { Log::Info(Paid("Interstitial", v)); };
    ad->OnAdImpressionRecorded += [] { Log::Info("Interstitial ad recorded an impression."); };
    ad->OnAdClicked += [] { Log::Info("Interstitial ad was clicked."); };
    ad->OnAdFullScreenContentOpened += [] { Log::Info("Interstitial ad full screen content opened."); };
    ad->OnAdFullScreenContentClosed += [self] {
        if (AdmobManager* m = self.get())
            m->Post([m] {
                Log::Info("Interstitial ad full screen content closed.");
                // After a close at 0 s, the next ad is requested at 1 s and the flag drops at 2 s.
                // An app-open request at 1.5 s is therefore still refused.
                m->Invoke("LoadInterstitialAd", 1.0f);
                m->Invoke("IsInterstitialShown", 2.0f);
            });
    };
    ad->OnAdFullScreenContentFailed += [self](AdError e) {
        if (AdmobManager* m = self.get())
            m->Post([m, msg = e.ToString()] {
                Log::Error("Interstitial ad failed to open full screen content with error : " + msg);
                // A failed open waits 5 s before reloading, against 1 s after a normal close. The
                // reload destroys the failed ad if it is still held.
                m->Invoke("LoadInterstitialAd", 5.0f);
            });
    };
}

// ---------------------------------------------------------------------------------------------------
// Rewarded

void AdmobManager::LoadRewardAd() {
    if (!network_) return;
    const std::string unit = UnitId(&AdController::adMobRewardId, &AdController::adMobRewardTestId);
    // As with the interstitial, the old ad is destroyed first, leaving nothing to show until the
    // request is answered.
    if (_rewardedAd) DestroyRewardAd();
    Log::Info("Loading the rewarded ad.");
    Ref<AdmobManager> self(this);
    network_->LoadRewarded(
        unit, AdRequest{}, [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            AdmobManager* m = self.get();
            if (!m) return;
            if (error) {
                m->Post([msg = error->ToString()] {
                    Log::Error("Rewarded ad failed to load an ad with error : " + msg);
                });
                return;
            }
            if (!ad) {
                m->Post([] {
                    Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
                });
                return;
            }
            // Loads can overlap, because a second request may go out before the first is answered.
            // If A arrives and then B, A is destroyed here before B takes its place. The
            // comparison keeps an ad that is delivered twice from destroying itself.
            if (m->_rewardedAd && m->_rewardedAd != ad) m->_rewardedAd->Destroy();
            m->_rewardedAd = ad;
            m->RegisterRewardEvents(ad);
            m->Post([m] {
                Log::Info("Rewarded ad loaded.");
                m->LogRewardResponseInfo();
            });
        });
}

void AdmobManager::ShowRewardAd() {
    if (isRewardLoaded()) {
        // Set before Show, so the app-open ad is already held back while the video opens. Show is
        // called directly here and not posted, so the ad just checked is the one shown.
        isRewardAdIsShowing = true;
        Ref<AdmobManager> self(this);
        // Runs when the user earns the reward, which is separate from the ad closing. The payout
        // is posted because it changes coins and menu screens, which belong to the main thread.
        _rewardedAd->Show([self](AdReward reward) {
            if (AdmobManager* m = self.get())
                m->Post([reward] {
                    // The network's amount and type are only logged. What the player receives is
                    // decided by CallBacksController from the reward type stored in AdController.
                    Log::Info("Rewarded ad granted a reward: " + std::to_string(reward.amount) + " " +
                              reward.type);
                    if (CallBacksController* cb = CallBacksController::instance) cb->CallBackVideoWatched();
                });
        });
    } else {
        Log::Error("Rewarded ad is not ready yet.");
        // Starts a load for a later attempt. The current request shows nothing and pays nothing.
        Post([this] { LoadRewardAd(); });
    }
}

void AdmobManager::DestroyRewardAd() {
    if (!_rewardedAd) return;
    Log::Info("Destroying rewarded ad.");
    _rewardedAd->Destroy();
    _rewardedAd.reset();
}

bool AdmobManager::isRewardLoaded() const {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

// Clears the flag that ShowRewardAd set, called by name after the ad closes.
void AdmobManager::IsRewardShown() {
    isRewardAdIsShowing = false;
}

void AdmobManager::RegisterRewardEvents(const std::shared_ptr<RewardedAd>& ad) {
    Ref<AdmobManager> self(this);
    ad->OnAdPaid += [](AdValue v) { Log::Info(Paid("Rewarded", v)); };
    ad->OnAdImpressionRecorded += [] { Log::Info("Rewarded ad recorded an impression."); };
    ad->OnAdClicked += [] { Log::Info("Rewarded ad was clicked."); };
    ad->OnAdFullScreenContentOpened += [] { Log::Info("Rewarded ad full screen content opened."); };
    ad->OnAdFullScreenContentClosed += [self] {
        if (AdmobManager* m = self.get())
            m->Post([m] {
                Log::Info("Rewarded ad full screen content closed.");
                // Both calls are due 1 s after closing, so app-open ads are held back for a
                // shorter time than the 2 s used after an interstitial.
                m->Invoke("LoadRewardAd", 1.0f);
                m->Invoke("IsRewardShown", 1.0f);
            });
    };
    ad->OnAdFullScreenContentFailed += [self](AdError e) {
        if (AdmobManager* m = self.get())
            m->Post([m, msg = e.ToString()] {
                Log::Error("Rewarded ad failed to open full screen content with error : " + msg);
                // The same 5 s wait as for a failed interstitial, so repeated failures do not turn
                // into rapid requests.
                m->Invoke("LoadRewardAd", 5.0f);
            });
    };
}

// ---------------------------------------------------------------------------------------------------
// Rewarded interstitial: logged only; it pays nothing in the game.

void AdmobManager::LoadRewardedInterstitialAd() {
    if (!network_) return;
    const std::string unit =
        UnitId(&AdController::adMobRewardedInterstitialId, &AdController::adMobRewardedInterstitialTestId);
    if (_rewardedInterstitialAd) DestroyRewardedInterstitialAd();
    Log::Info("Loading the rewarded interstitial ad.");
    Ref<AdmobManager> self(this);
    network_->LoadRewardedInterstitial(
        unit, AdRequest{}, [self](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
            AdmobManager* m = self.get();
            if (!m) return;
            // Results for this format are logged straight from the callback without going through
            // Post. An error or a null ad leaves the member empty, since the old ad was destroyed
            // before the request.
            if (error) {
                Log::Error("Rewarded interstitial ad failed to load an ad with error : " + error->ToString());
                return;
            }
            if (!ad) {
                Log::Error(
                    "Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
                return;
            }
            m->_rewardedInterstitialAd = ad;
            m->RegisterRewardedInterstitialEvents(ad);
            Log::Info("Rewarded interstitial ad loaded.");
            m->LogResponseRewardedInterstitialInfo();
        });
}

void AdmobManager::ShowRewardedInterstitialAd() {
    // Shows only what an earlier LoadRewardedInterstitialAd left behind. Unlike the interstitial
    // and rewarded versions, it starts no load when nothing is ready.
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) {
        _rewardedInterstitialAd->Show([](AdReward reward) {
            Log::Info("Rewarded interstitial ad rewarded the user with " + std::to_string(reward.amount) +
                      " " + reward.type);
        });
    } else {
        Log::Error("Rewarded interstitial ad is not ready yet.");
    }
}

void AdmobManager::DestroyRewardedInterstitialAd() {
    if (!_rewardedInterstitialAd) return;
    _rewardedInterstitialAd->Destroy();
    _rewardedInterstitialAd.reset();
}

// None of these handlers touches the manager, so closing or failing does not request another ad; a
// caller has to load the next one.
void AdmobManager::RegisterRewardedInterstitialEvents(const std::shared_ptr<RewardedInterstitialAd>& ad) {
    ad->OnAdPaid += [](AdValue v) { Log::Info(Paid("Rewarded interstitial", v)); };
    ad->OnAdImpressionRecorded += [] { Log::Info("Rewarded interstitial ad recorded an impression."); };
    ad->OnAdClicked += [] { Log::Info("Rewarded interstitial ad was clicked."); };
    ad->OnAdFullScreenContentOpened +=
        [] { Log::Info("Rewarded interstitial ad full screen content opened."); };
    ad->OnAdFullScreenContentClosed +=
        [] { Log::Info("Rewarded interstitial ad full screen content closed."); };
    ad->OnAdFullScreenContentFailed += [](AdError e) {
        Log::Error("Rewarded interstitial ad failed to open full screen content with error : " +
                   e.ToString());
    };
}

// ---------------------------------------------------------------------------------------------------
// App open

void AdmobManager::LoadAppOpenAd() {
    // Checked before the destroy below, so a call made while loading is switched off leaves any
    // held ad in place.
    if (!appOpenLoading || !network_) return;
    const std::string unit = UnitId(&AdController::appOpenId, &AdController::appOpenTestId);
    if (_appOpenAd) DestroyAppOpenAd();
    Ref<AdmobManager> self(this);
    network_->LoadAppOpen(unit, AdRequest{},
                          [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                              if (AdmobManager* m = self.get())
                                  m->OnAppOpenAdLoaded(std::move(ad), std::move(error));
                          });
}

void AdmobManager::OnAppOpenAdLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    // A null ad without an error counts as a failure too, and is logged with "none" in place of
    // the error text. Neither case changes the stored ad or its expiry time.
    if (error || !ad) {
        Log::Error("App open ad failed to load an ad with error : " +
                   (error ? error->ToString() : std::string("none")));
        return;
    }
    _appOpenAd = ad;
    // Has to be renewed with every stored ad, because ShowAppOpenAd compares against it. An ad
    // loaded at 10:00 expires at 14:00.
    _expireTime = now() + TIMEOUT;
    RegisterAppOpenEvents(ad);
    Log::Info("App open ad loaded.");
    LogResponseInfo();
}

void AdmobManager::ShowAppOpenAd() {
    Log::Info(std::string("isInterstitialIsShowing: ") + (isInterstitialIsShowing ? "true" : "false") +
              ", isRewardAdIsShowing: " + (isRewardAdIsShowing ? "true" : "false"));
    // Keeps an app-open ad from covering an interstitial or rewarded ad, or from following
    // straight after one, since both flags outlast a normal close by a second or two.
    if (isInterstitialIsShowing || isRewardAdIsShowing) return;
    // The expiry test is strict: an ad that expires at 14:00 can be shown at 13:59 but not at
    // 14:00 itself. The time is checked here only, not again when the posted step runs.
    if (_appOpenAd && _appOpenAd->CanShowAd() && now() < _expireTime) {
        Post([this] {
            // Checked again because DestroyAppOpenAd or a new load may have emptied the member
            // while this step was queued.
            if (!_appOpenAd) return;
            Log::Info("Showing app open ad.");
            _appOpenAd->Show();
        });
    } else {
        // An expired ad also ends up here. It stays held until LoadAppOpenAd or DestroyAppOpenAd
        // removes it, and no load is started.
        Log::Error("App open ad is not ready yet.");
    }
}

void AdmobManager::DestroyAppOpenAd() {
    if (!_appOpenAd) return;
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

// Logs the change only; coming to the foreground does not show an ad from here.
void AdmobManager::OnAppStateChanged(AppState state) {
    Log::Info(std::string("App State changed to : ") +
              (state == AppState::Foreground ? "Foreground" : "Background"));
}

// Log-only handlers: closing an app-open ad neither reloads it nor changes the showing flags.
void AdmobManager::RegisterAppOpenEvents(const std::shared_ptr<AppOpenAd>& ad) {
    ad->OnAdPaid += [](AdValue v) { Log::Info(Paid("App open", v)); };
    ad->OnAdImpressionRecorded += [] { Log::Info("App open ad recorded an impression."); };
    ad->OnAdClicked += [] { Log::Info("App open ad was clicked."); };
    ad->OnAdFullScreenContentOpened += [] { Log::Info("App open ad full screen content opened."); };
    ad->OnAdFullScreenContentClosed += [] { Log::Info("App open ad full screen content closed."); };
    ad->OnAdFullScreenContentFailed += [](AdError e) {
        Log::Error("App open ad failed to open full screen content with error : " + e.ToString());
    };
}

// ---------------------------------------------------------------------------------------------------
// Response information

namespace {
// Works for any smart pointer to an ad or banner with GetResponseInfo. The null check matters
// because some of these logs are posted, and the ad may be gone by the time they run.
template <class Ad>
void LogInfo(const char* what, const Ad& ad) {
    if (ad) Log::Info(std::string(what) + " response info: " + ad->GetResponseInfo().ToString());
}
}  // namespace

void AdmobManager::LogInterstitialResponseInfo() {
    LogInfo("Interstitial", _interstitialAd);
}
void AdmobManager::LogRewardResponseInfo() {
    LogInfo("Rewarded", _rewardedAd);
}
void AdmobManager::LogBannerResponseInfo() {
    LogInfo("Banner", _bannerView);
}
void AdmobManager::LogMediumBannerResponseInfo() {
    LogInfo("Medium banner", _mediumBannerView);
}
void AdmobManager::LogTopRightBannerResponseInfo() {
    LogInfo("Top-right banner", _topRightBannerView);
}
// Covers the app-open ad only, in spite of its general name.
void AdmobManager::LogResponseInfo() {
    LogInfo("App open", _appOpenAd);
}
void AdmobManager::LogResponseRewardedInterstitialInfo() {
    LogInfo("Rewarded interstitial", _rewardedInterstitialAd);
}

}  // namespace Adsetup2023
