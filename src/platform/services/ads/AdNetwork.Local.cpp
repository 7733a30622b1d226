/*
 * Plays an ad network and its consent form locally: fill or failure comes from settings, a seeded
 * random draw or an injected error. A load is recorded and queued on the main thread, decided
 * after the set latency on one worker thread, and answered there or through executor_, which Pump
 * runs. mutex_ guards the job list both threads share. A filled full-screen load yields an ad that
 * Internal_Show puts up, one at a time, until Internal_FullScreenClosed clears it; banners are
 * filled on the main thread. Consent updates use the same queue, and the player's choice is kept
 * in PlayerPrefs.
 */
#include <algorithm>
#include <limits>
#include <random>

#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ads/AdsModule.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/services/ads/LocalAdObjects.h"
#include "platform/services/ads/LocalAdViews.h"
#include "platform/services/ads/LocalFullScreenAdView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/RectTransform.h"

namespace {
// Stands for a frame no pump reaches, so WaitForDueAnswers does not block on a job timed in
// seconds.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
}

AdNetwork* AdNetwork::Get() {
    AdsModule* m = AdsModule::Get();
    return m ? &m->network() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Consent

class LocalAdNetwork::LocalConsent final : public ConsentInformation, public ConsentForm {
public:
    explicit LocalConsent(LocalAdNetwork& n) : net_(n) {}

    // The injected error and the region are taken at the call, so later changes affect only the
    // next request. The callback runs on the main thread even when raiseOnMainThread_ is off. An
    // error leaves both statuses as they were.
    void Update(const ConsentRequestParameters& request, ConsentCallback onComplete) override {
        std::optional<FormError> error = std::exchange(injectedUpdateError, std::nullopt);
        DebugGeography where = net_.settings.region;
        // The debug geography counts only when this device's hashed id is in the request's list;
        // otherwise the region from the settings stands.
        if (const auto& debug = request.debugSettings;
            debug && debug->debugGeography != DebugGeography::Disabled) {
            const auto& ids = debug->testDeviceHashedIds;
            if (std::find(ids.begin(), ids.end(), net_.settings.deviceHashedId) != ids.end())
                where = debug->debugGeography;
        }
        LocalAdNetwork* net = &net_;
        net_.Enqueue(
            [net, this, error, where, onComplete](const Decision&, int64_t postAt) {
                // The answer changes state the main thread reads, so it lands there.
                net->executor_.PostAt(postAt, [this, error, where, onComplete] {
                    if (!error) Apply(where);
                    if (onComplete) onComplete(error);
                });
            },
            std::nullopt, 1.0f);
    }
    ConsentStatus GetConsentStatus() const override { return status_; }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override { return privacy_; }
    // Obtained means that the player answered, not that they agreed: a refusal also lets ads be
    // requested.
    bool CanRequestAds() const override {
        return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
    }
    void Reset() override {
        PlayerPrefs::DeleteKey(kConsentChoiceKey);
        status_ = ConsentStatus::Unknown;
        privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    }

    void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) override {
        if (auto e = Refuse(false)) return Later(onDismissed, e);
        if (status_ != ConsentStatus::Required) return Later(onDismissed, std::nullopt);
        Open(false, std::move(onDismissed));
    }
    void ShowPrivacyOptionsForm(ConsentCallback onDismissed) override {
        if (auto e = Refuse(true)) return Later(onDismissed, e);
        Open(true, std::move(onDismissed));
    }

    // Does nothing until the form is built, so one still waiting in the queue cannot be answered.
    // The form, its turn and pending_ are given up before the callback runs, so a callback that
    // asks for another form finds none in the way.
    void Answer(bool consent) {
        if (!form_) return;
        // Both choices are nonzero, 1 for consent and 2 for refusal, which is how Apply tells an
        // answered form from an unanswered one.
        PlayerPrefs::SetInt(kConsentChoiceKey, consent ? 1 : 2);
        status_ = ConsentStatus::Obtained;
        Object::Destroy(form_.get());
        form_ = nullptr;
        turn_.Release();
        auto cb = std::exchange(pending_, nullptr);
        if (cb) cb(std::nullopt);
    }
    bool shown() const { return static_cast<bool>(form_); }
    bool waiting() const { return turn_.waiting(); }

    std::optional<FormError> injectedUpdateError, injectedFormError;

private:
    // Only EEA asks for consent; other regions end as NotRequired. In EEA a stored choice skips
    // the form, yet the privacy options stay required, so ShowPrivacyOptionsForm still opens.
    void Apply(DebugGeography where) {
        if (where == DebugGeography::EEA) {
            privacy_ = PrivacyOptionsRequirementStatus::Required;
            status_ = PlayerPrefs::GetInt(kConsentChoiceKey) != 0 ? ConsentStatus::Obtained
                                                                  : ConsentStatus::Required;
        } else {
            privacy_ = PrivacyOptionsRequirementStatus::NotRequired;
            status_ = ConsentStatus::NotRequired;
        }
    }
    // The first check that applies wins, and an injected error is used up by it. form_ stays empty
    // while a request waits in ModalQueue, so turn_ is tested too.
    std::optional<FormError> Refuse(bool privacyOptions) {
        if (auto e = std::exchange(injectedFormError, std::nullopt)) return e;
        if (form_ || turn_.held()) return FormError{3, "A consent form is already showing."};
        if (status_ == ConsentStatus::Unknown)
            return FormError{1, "Consent information has not been updated."};
        if (privacyOptions && privacy_ != PrivacyOptionsRequirementStatus::Required)
            return FormError{2, "Privacy options are not required."};
        return std::nullopt;
    }
    // Posts the callback instead of calling it, so the caller's method does not run its own
    // callback before returning.
    void Later(ConsentCallback cb, std::optional<FormError> e) {
        if (cb) net_.executor_.Post([cb, e] { cb(e); });
    }
    // The form waits for its turn among the modal dialogs; the request itself is answered as before.
    void Open(bool privacyOptions, ConsentCallback cb) {
        pending_ = std::move(cb);
        turn_ = ModalQueue::Show("ConsentForm", [this, privacyOptions] {
            form_ = LocalAdViews::BuildConsentForm(net_, privacyOptions);
            // Counts forms put up, not requests: one still waiting for its turn is not included.
            ++net_.consentFormsShown_;
        });
    }

    LocalAdNetwork& net_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    Ref<GameObject> form_;
    ConsentCallback pending_;
    ModalQueue::Slot turn_;  // last member: released before the rest goes
};

// ---------------------------------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings s)
    : settings(std::move(s)), seed_(settings.seed), consent_(std::make_unique<LocalConsent>(*this)) {
    worker_ = std::thread([this] { WorkerLoop(); });
}

LocalAdNetwork::~LocalAdNetwork() {
    {
        // stopping_ is set under the mutex so the worker cannot miss it between testing its
        // condition and going to sleep. An answer already running is finished before join returns;
        // jobs still queued are not started.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool LocalAdNetwork::IsTestUnit(const std::string& unitId) {
    // rfind with start 0 can match only at the very beginning, which makes this a prefix test.
    return unitId.rfind(kTestUnitPrefix, 0) == 0;
}

double LocalAdNetwork::Now() const {
    return Time::unscaledTime;
}

float LocalAdNetwork::PixelsPerDp() const {
    // A positive setting wins over the screen. Otherwise 1080 x 1920 gives 1080 / 360 = 3 pixels
    // per dp, and a 240-pixel side gives 0.67, raised to 1.
    if (settings.pixelsPerDp > 0) return settings.pixelsPerDp;
    // A phone's shorter side is about 360 dp.
    return std::max(1.0f, static_cast<float>(std::min(Screen::width, Screen::height)) / 360.0f);
}

ConsentInformation& LocalAdNetwork::consentInformation() {
    return *consent_;
}

ConsentForm& LocalAdNetwork::consentForm() {
    return *consent_;
}

bool LocalAdNetwork::IsConsentFormShown() const {
    return consent_->shown();
}

bool LocalAdNetwork::IsConsentFormWaiting() const {
    return consent_->waiting();
}

void LocalAdNetwork::AnswerConsentForm(bool consent) {
    consent_->Answer(consent);
}

void LocalAdNetwork::FailNextConsentUpdate(FormError error) {
    consent_->injectedUpdateError = std::move(error);
}

void LocalAdNetwork::FailNextConsentForm(FormError error) {
    consent_->injectedFormError = std::move(error);
}

// ---------------------------------------------------------------------------------------------------
// The worker

void LocalAdNetwork::Enqueue(std::function<void(const Decision&, int64_t)> answer,
                             std::optional<AdError> forced, float fillRate) {
    Job job;
    job.answer = std::move(answer);
    job.forced = std::move(forced);
    job.fillRate = std::clamp(fillRate, 0.0f, 1.0f);
    if (settings.latencyInFrames) {
        // With pumps() at 10 and latencyFrames at 3, waitFrame is 13, and the Pump that starts
        // with pumps() at 12 blocks until the answer has run. At least one frame is added, so an
        // answer is not due in a pump already past. The worker may start at once; postAt carries
        // the frame to the executor.
        job.waitFrame = executor_.pumps() + std::max(1, settings.latencyFrames);
        job.postAt = job.waitFrame;
        job.dueTime = std::chrono::steady_clock::now();
    } else {
        job.waitFrame = kNever;
        job.postAt = 0;
        job.dueTime = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<float>(std::max(0.0f, settings.latencySeconds)));
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Tells a sleeping worker that the list changed, since the new job may be due before the
        // one it waits for.
        ++generation_;
    }
    wake_.notify_all();
}

void LocalAdNetwork::WorkerLoop() {
    // The same seed gives the same row of draws. Each job without a forced error takes one,
    // initialisation and consent updates included, so adding such a call shifts the fill results
    // that follow.
    std::mt19937_64 rng(seed_);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (jobs_.empty()) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            continue;
        }
        // Of jobs with equal due times min_element takes the first, so they keep their order of
        // submission.
        auto it = std::min_element(jobs_.begin(), jobs_.end(),
                                   [](const Job& a, const Job& b) { return a.dueTime < b.dueTime; });
        if (it->dueTime > std::chrono::steady_clock::now()) {
            const uint64_t seen = generation_;
            wake_.wait_until(lock, it->dueTime, [&] { return stopping_ || generation_ != seen; });
            continue;
        }
        Job job = std::move(*it);
        jobs_.erase(it);
        // The job has left jobs_, so its frame is kept here until the answer has run; otherwise
        // WaitForDueAnswers would take it as finished too early.
        runningDue_.push_back(job.waitFrame);
        Decision d;
        d.responseId = nextResponseId_++;
        // A forced error uses no draw. The draws start at 0 and stay below the upper bound of 1,
        // so a fill rate of 0 fills nothing and 0.25 about one request in four.
        if (job.forced) {
            d.error = *job.forced;
        } else if (uniform(rng) < job.fillRate) {
            d.filled = true;
        } else {
            d.error = AdError{AdErrorCode::NoFill, "No fill."};
        }
        // The answer runs unlocked because it may call app code or queue another job, and Enqueue
        // locks the same mutex.
        lock.unlock();
        job.answer(d, job.postAt);
        lock.lock();
        runningDue_.erase(std::find(runningDue_.begin(), runningDue_.end(), job.waitFrame));
        done_.notify_all();
    }
}

void LocalAdNetwork::WaitForDueAnswers(int64_t pump) {
    // Bounded by the worker's bookkeeping, not by any latency: due answers are worked on at once.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] {
        for (const Job& j : jobs_)
            if (j.waitFrame <= pump) return false;
        for (int64_t f : runningDue_)
            if (f <= pump) return false;
        return true;
    });
}

// With raiseOnMainThread_ off, the callback runs right here on the worker and postAt is ignored.
void LocalAdNetwork::Deliver(int64_t postAt, std::function<void()> fn) {
    if (raiseOnMainThread_)
        executor_.PostAt(postAt, std::move(fn));
    else
        fn();
}

void LocalAdNetwork::Pump() {
    // Waits for the answers due in the coming pump, so that what they post is in the executor
    // before it runs. This ties a latency in frames to an exact frame, however slow the worker is.
    WaitForDueAnswers(executor_.pumps() + 1);
    executor_.Pump();
    const float k = PixelsPerDp();
    // Repeated on each pump because the screen size or the setting can change after a canvas was
    // made.
    for (auto& c : canvases_)
        if (Canvas* canvas = c.get()) canvas->scaleFactor = k;
}

// ---------------------------------------------------------------------------------------------------
// Requests

void LocalAdNetwork::Record(AdFormat format, const std::string& unitId, const AdRequest& request) {
    requests_.push_back(AdRequestRecord{format, unitId, request, Time::unscaledTime, Time::frameCount});
}

// Counts requests made, including failed ones and those with an empty unit ID, since Submit
// records before it validates.
int LocalAdNetwork::RequestCount(AdFormat format) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const AdRequestRecord& r) { return r.format == format; }));
}

std::optional<AdError> LocalAdNetwork::Validate(const std::string& unitId) const {
    if (unitId.empty()) return AdError{AdErrorCode::InvalidRequest, "Ad unit ID is empty."};
    return std::nullopt;
}

// An entry without a format matches any load. With error A queued for Rewarded and then B for any
// format, an interstitial load takes B and leaves A for the next rewarded one. An entry is used
// once.
std::optional<AdError> LocalAdNetwork::TakeInjectedError(AdFormat format) {
    for (auto it = injectedLoadErrors_.begin(); it != injectedLoadErrors_.end(); ++it) {
        if (!it->first || *it->first == format) {
            AdError e = it->second;
            injectedLoadErrors_.erase(it);
            return e;
        }
    }
    return std::nullopt;
}

void LocalAdNetwork::FailNextLoad(AdError error, std::optional<AdFormat> format) {
    injectedLoadErrors_.emplace_back(format, std::move(error));
}

void LocalAdNetwork::FailNextShow(AdError error) {
    injectedShowError_ = std::move(error);
}

void LocalAdNetwork::Submit(AdFormat format, const std::string& unitId, const AdRequest& request,
                            std::function<void(const Decision&, int64_t)> answer) {
    Record(format, unitId, request);
    std::optional<AdError> forced = Validate(unitId);
    // An empty unit ID is refused first and leaves the injected errors for a later load. Even a
    // forced error goes through the queue, so it arrives with the usual latency.
    if (!forced) forced = TakeInjectedError(format);
    Enqueue(std::move(answer), std::move(forced), settings.fillRate);
}

ResponseInfo LocalAdNetwork::MakeInfo(uint64_t responseId, AdFormat format, bool testUnit) const {
    ResponseInfo info;
    info.responseId = "local-" + std::to_string(responseId);
    info.adapterName = "LocalAdNetworkAdapter";
    info.creative = std::string(testUnit ? "test " : "sample ") + AdFormatName(format);
    return info;
}

void LocalAdNetwork::Initialize(InitializationCallback onComplete) {
    ++initializeCalls_;
    const bool fail = settings.failInitialization;
    Enqueue(
        [this, fail, onComplete](const Decision&, int64_t postAt) {
            // Left empty on failure, which is how the callback learns of it; the Decision plays no
            // part.
            std::optional<InitializationStatus> status;
            if (!fail) {
                status.emplace();
                status->adapters["LocalAdNetwork"] = {AdapterStatus::State::Ready, "Serving local creatives",
                                                      0};
                status->adapters["LocalMediationAdapter"] = {AdapterStatus::State::Ready, "Ready", 0};
            }
            Deliver(postAt, [onComplete, status] {
                if (onComplete) onComplete(status);
            });
        },
        std::nullopt, 1.0f);
}

template <class Local, class Iface>
void LocalAdNetwork::LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                                    AdLoadCallback<Iface> onLoaded, float seconds) {
    LocalFullScreenState state;
    // Expiry counts from the request, not the answer: a load made at 100 s with an expiry of 3600
    // s ends at 3700 s even if it took 5 s.
    state.expiresAt = Now() + settings.fullScreenExpirySeconds;
    state.seconds = seconds;
    state.testUnit = IsTestUnit(unitId);
    state.reward = AdReward{"Reward", 10};
    // Ads get the network as a weak pointer, so the pending load does not extend its life. The
    // network must be owned by a shared_ptr, or this pointer is empty.
    std::weak_ptr<LocalAdNetwork> weak = weak_from_this();
    Submit(format, unitId, request, [this, weak, state, onLoaded, format](const Decision& d, int64_t postAt) {
        std::shared_ptr<Iface> ad;
        std::optional<AdError> error;
        if (d.filled) {
            // The captured state is const inside this lambda, so a copy is completed and moved
            // into the ad.
            LocalFullScreenState s = state;
            s.info = MakeInfo(d.responseId, format, s.testUnit);
            auto local = std::make_shared<Local>(weak, std::move(s));
            local->SetSelf(local);
            ad = local;
        } else {
            error = d.error;
        }
        Deliver(postAt, [onLoaded, ad, error] {
            if (onLoaded) onLoaded(ad, error);
        });
    });
}

void LocalAdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                      AdLoadCallback<InterstitialAd> onLoaded) {
    LoadFullScreen<LocalInterstitial>(AdFormat::Interstitial, unitId, request, std::move(onLoaded),
                                      settings.interstitialSeconds);
}

void LocalAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                  AdLoadCallback<RewardedAd> onLoaded) {
    LoadFullScreen<LocalRewarded>(AdFormat::Rewarded, unitId, request, std::move(onLoaded),
                                  settings.rewardedSeconds);
}

void LocalAdNetwork::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                              AdLoadCallback<RewardedInterstitialAd> onLoaded) {
    LoadFullScreen<LocalRewardedInterstitial>(AdFormat::RewardedInterstitial, unitId, request,
                                              std::move(onLoaded), settings.rewardedInterstitialSeconds);
}

void LocalAdNetwork::LoadAppOpen(const std::string& unitId, const AdRequest& request,
                                 AdLoadCallback<AppOpenAd> onLoaded) {
    LoadFullScreen<LocalAppOpen>(AdFormat::AppOpen, unitId, request, std::move(onLoaded), 0.0f);
}

// ---------------------------------------------------------------------------------------------------
// Showing

FullScreenAd* LocalAdNetwork::showingFullScreen() const {
    LocalFullScreenAdView* v = showing_.get();
    return v ? v->ad().get() : nullptr;
}

float LocalAdNetwork::FullScreenElapsed() const {
    LocalFullScreenAdView* v = showing_.get();
    return v ? v->elapsed() : 0.0f;
}

void LocalAdNetwork::CloseFullScreen() {
    if (LocalFullScreenAdView* v = showing_.get()) v->Close();
}

void LocalAdNetwork::Internal_Show(const std::shared_ptr<FullScreenAd>& ad,
                                   std::function<void(AdReward)> onReward, AdReward reward) {
    // Refusals are reported through OnAdFullScreenContentFailed before this returns and do not
    // mark the ad as shown, so one turned down because another ad is up can be tried again until
    // it expires. The injected error comes last, so a show refused for another reason leaves it in
    // place.
    auto* state = dynamic_cast<LocalFullScreenState*>(ad.get());
    std::optional<AdError> error;
    if (!state)
        error = AdError{AdErrorCode::InternalError, "Not an ad of this network."};
    else if (state->destroyed)
        error = AdError{AdErrorCode::AdNotReady, "The ad was destroyed."};
    else if (state->shown)
        error = AdError{AdErrorCode::AdAlreadyUsed, "The ad has already been shown."};
    else if (Now() >= state->expiresAt)
        error = AdError{AdErrorCode::AdExpired, "The ad has expired."};
    else if (showingFullScreen())
        error = AdError{AdErrorCode::AnotherAdShowing, "Another full-screen ad is showing."};
    else if (injectedShowError_)
        error = std::exchange(injectedShowError_, std::nullopt);
    if (error) {
        ad->OnAdFullScreenContentFailed.Invoke(*error);
        return;
    }
    // Set before the events, so a handler that calls Show again gets AdAlreadyUsed.
    state->shown = true;
    showing_ = LocalAdViews::BuildFullScreen(*this, ad, *state, std::move(onReward), reward);
    ad->OnAdFullScreenContentOpened.Invoke();
    ad->OnAdImpressionRecorded.Invoke();
    // Values are millionths of the currency unit: 12000 is 0.012 USD for an interstitial, 25000 is
    // 0.025 USD for the other formats.
    ad->OnAdPaid.Invoke(AdValue{ad->format() == AdFormat::Interstitial ? 12000 : 25000, "USD",
                                AdValue::Precision::Estimated});
    if (settings.pauseAppWhileFullScreen)
        if (Engine* e = Engine::Current()) e->SendApplicationPause(true);
}

void LocalAdNetwork::Internal_FullScreenClosed(LocalFullScreenAdView* view) {
    // A view that is not the current one is ignored, so a repeated close raises no second event.
    if (!view || showing_.get() != view) return;
    // This copy keeps the ad alive once the view is destroyed. showing_ is cleared before the
    // event, so a handler can show the next ad at once without meeting AnotherAdShowing.
    std::shared_ptr<FullScreenAd> ad = view->ad();
    showing_ = nullptr;
    Object::Destroy(view->gameObject());
    ad->OnAdFullScreenContentClosed.Invoke();
    if (settings.pauseAppWhileFullScreen)
        if (Engine* e = Engine::Current()) e->SendApplicationPause(false);
}

// ---------------------------------------------------------------------------------------------------
// Banners

std::shared_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
    auto view = std::make_shared<LocalBannerView>(weak_from_this(), unitId, size, position, ++bannerSerial_);
    // The list holds banners weakly: the caller owns the view, and entries whose view is gone are
    // dropped at each creation.
    std::erase_if(banners_, [](const std::weak_ptr<LocalBannerView>& w) { return w.expired(); });
    banners_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<BannerView>> LocalAdNetwork::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (auto& w : banners_)
        if (auto v = w.lock(); v && !v->destroyed()) out.push_back(v);
    return out;
}

void LocalAdNetwork::Internal_LoadBanner(const std::shared_ptr<LocalBannerView>& view,
                                         const AdRequest& request) {
    const bool test = IsTestUnit(view->unitId());
    std::weak_ptr<LocalBannerView> weak = view;
    Submit(AdFormat::Banner, view->unitId(), request,
           [this, weak, request, test](const Decision& d, int64_t postAt) {
               ResponseInfo info = MakeInfo(d.responseId, AdFormat::Banner, test);
               // Views are engine objects: they are filled on the main thread whatever the event setting.
               executor_.PostAt(postAt, [weak, d, info, request, test] {
                   // The view may have been released or destroyed during the latency; then neither
                   // the fill nor the failure event happens.
                   auto v = weak.lock();
                   if (!v || v->destroyed()) return;
                   if (!d.filled) {
                       v->OnBannerAdLoadFailed.Invoke(d.error);
                       return;
                   }
                   v->Internal_Fill(info, request, test);
               });
           });
}

Canvas* LocalAdNetwork::Internal_Canvas(int layer) {
    // Slot 0 is for banners, 1 for full-screen ads, and any other layer shares slot 2. A canvas is
    // made on first use and then reused; an empty slot is filled again, with the sorting order of
    // the layer that asked.
    const int index = layer == kBannerLayer ? 0 : layer == kFullScreenLayer ? 1 : 2;
    if (Canvas* c = canvases_[index].get()) return c;
    static constexpr const char* kNames[] = {"AdsBannerCanvas", "AdsFullScreenCanvas", "AdsConsentCanvas"};
    GameObject* go = GameObject::Create(kNames[index]);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    // Canvas units are dp, as the SDK's sizes are.
    canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = PixelsPerDp();
    canvas->sortingOrder = layer;
    DontDestroyOnLoad(go);
    canvases_[index] = canvas;
    return canvas;
}
