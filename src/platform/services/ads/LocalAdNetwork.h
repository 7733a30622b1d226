#pragma once
// The local ad network: behaves like a mobile ads SDK without a server. Loads and initialisation are
// answered from a worker thread after a short latency, with a fill rate and injected errors; results
// reach engine objects only through the main-thread executor. Banners, full-screen ads and the consent
// form are drawn as UI objects on top-most canvases that survive scene loads, so they show in the window
// and can be found and tapped in headless runs.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/ads/AdNetwork.h"

class Canvas;
class GameObject;
class LocalBannerView;
class LocalFullScreenAdView;

struct LocalAdNetworkSettings {
    float fillRate = 1.0f;  // share of ad requests that get an ad, 0..1
    // Headless runs count the latency in frames so they repeat exactly; windowed runs wait real time
    // on the worker. Set from Application::isHeadless when the network is made.
    bool latencyInFrames = true;
    int latencyFrames = 6;         // frames from a request to its answer
    float latencySeconds = 0.35f;  // s of real time from a request to its answer
    uint64_t seed = 1;             // fill decisions
    float pixelsPerDp = 0.0f;      // screen pixels per dp; 0: the shorter screen side over 360, at least 1

    float interstitialSeconds = 5.0f;           // s of real time before its close control appears
    float rewardedSeconds = 15.0f;              // s of real time to watch before the reward is granted
    float rewardedInterstitialSeconds = 10.0f;  // likewise
    double fullScreenExpirySeconds = 3600.0;    // s of real time a loaded full-screen ad stays usable
    // A full-screen ad covers the app the way another activity does: the app is paused while it shows
    // and resumed when it closes.
    bool pauseAppWhileFullScreen = true;

    bool failInitialization = false;  // initialisation answers with no status
    // The consent component: this device's hashed identifier (debug geography applies when listed) and
    // where the device is otherwise.
    std::string deviceHashedId = "5C0A57E2D21FE4B1C9D3A8E6F7B5D4C3";
    DebugGeography region = DebugGeography::NotEEA;
};

// One ad request, as the network saw it.
struct AdRequestRecord {
    AdFormat format;
    std::string unitId;
    AdRequest request;
    float unscaledTime;  // s, Time::unscaledTime when asked
    int64_t frame;       // Time::frameCount when asked
};

class LocalAdNetwork final : public AdNetwork, public std::enable_shared_from_this<LocalAdNetwork> {
public:
    explicit LocalAdNetwork(LocalAdNetworkSettings settings = {});
    ~LocalAdNetwork() override;

    LocalAdNetworkSettings settings;  // read at each request; change from the main thread

    // Prefix of the local network's test units: their creatives carry the "Test Ad" badge.
    static constexpr const char* kTestUnitPrefix = "local-test/";
    // Preference key of the remembered consent choice (1 consent, 2 no consent); game keys have no dots.
    static constexpr const char* kConsentChoiceKey = "ads.consent.choice";

    // AdNetwork.
    void Initialize(InitializationCallback onComplete) override;
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override { raiseOnMainThread_ = onMainThread; }
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request,
                      AdLoadCallback<RewardedAd> onLoaded) override;
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  AdLoadCallback<RewardedInterstitialAd> onLoaded) override;
    void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                     AdLoadCallback<AppOpenAd> onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    ConsentInformation& consentInformation() override;
    ConsentForm& consentForm() override;
    MainThreadExecutor& mainThread() override { return executor_; }

    // Once a frame on the main thread (the ads module): waits for answers due by this frame in
    // frame-counted mode, runs the executor, keeps the canvases at the screen's dp scale.
    void Pump();

    // Scripting hooks for tests and tools.
    // The next load of this format (any format when none) fails with this error.
    void FailNextLoad(AdError error, std::optional<AdFormat> format = std::nullopt);
    // The next full-screen show fails to open with this error.
    void FailNextShow(AdError error);
    void FailNextConsentUpdate(FormError error);
    void FailNextConsentForm(FormError error);
    const std::vector<AdRequestRecord>& requests() const { return requests_; }
    int RequestCount(AdFormat format) const;
    int initializeCalls() const { return initializeCalls_; }
    // The full-screen ad on screen, or none; closing it is what the close control does.
    FullScreenAd* showingFullScreen() const;
    bool IsShowingFullScreen() const { return showingFullScreen() != nullptr; }
    void CloseFullScreen();
    // Real seconds the shown ad has been on screen.
    float FullScreenElapsed() const;
    // Banner views not destroyed, in creation order.
    std::vector<std::shared_ptr<BannerView>> banners() const;
    bool IsConsentFormShown() const;
    // The form was asked for and waits for another dialog (or the title sequence) to go.
    bool IsConsentFormWaiting() const;
    // What the consent form's buttons do.
    void AnswerConsentForm(bool consent);
    int consentFormsShown() const { return consentFormsShown_; }

    float PixelsPerDp() const;

    // Internal: used by the ad objects and views of this network.
    void Internal_Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(AdReward)> onReward,
                       AdReward reward);
    void Internal_LoadBanner(const std::shared_ptr<LocalBannerView>& view, const AdRequest& request);
    void Internal_FullScreenClosed(LocalFullScreenAdView* view);
    Canvas* Internal_Canvas(int layer);
    double Internal_Now() const { return Now(); }

    // Canvas layers above the game's UI.
    static constexpr int kBannerLayer = 30000;
    static constexpr int kFullScreenLayer = 30010;
    static constexpr int kConsentLayer = 30020;
    static bool IsTestUnit(const std::string& unitId);

private:
    struct Decision {
        bool filled = false;
        AdError error;
        uint64_t responseId = 0;
    };
    struct Job {
        int64_t waitFrame;  // frame-counted mode: the pump that waits for this answer; else never
        int64_t postAt;     // the pump the answer may run at on the main thread (0: the next one)
        std::chrono::steady_clock::time_point dueTime;
        std::function<void(const Decision&, int64_t postAt)> answer;  // runs on the worker
        std::optional<AdError> forced;                                // an injected or a request error
        float fillRate = 1.0f;
    };
    class LocalConsent;

    std::optional<AdError> TakeInjectedError(AdFormat format);
    std::optional<AdError> Validate(const std::string& unitId) const;
    void Record(AdFormat format, const std::string& unitId, const AdRequest& request);
    // Queues work for the worker, which decides the fill and calls `answer` there.
    void Submit(AdFormat format, const std::string& unitId, const AdRequest& request,
                std::function<void(const Decision&, int64_t postAt)> answer);
    // Queues work answered after the latency, on the worker.
    void Enqueue(std::function<void(const Decision&, int64_t postAt)> answer, std::optional<AdError> forced,
                 float fillRate);
    // Delivers a load answer on the worker or, when asked, on the main thread.
    void Deliver(int64_t postAt, std::function<void()> fn);
    ResponseInfo MakeInfo(uint64_t responseId, AdFormat format, bool testUnit) const;
    template <class Local, class Iface>
    void LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                        AdLoadCallback<Iface> onLoaded, float seconds);
    void WorkerLoop();
    void WaitForDueAnswers(int64_t pump);
    double Now() const;

    MainThreadExecutor executor_;
    std::atomic<bool> raiseOnMainThread_{false};
    uint64_t seed_;
    int bannerSerial_ = 0;
    int initializeCalls_ = 0;
    std::vector<AdRequestRecord> requests_;
    std::deque<std::pair<std::optional<AdFormat>, AdError>> injectedLoadErrors_;
    std::optional<AdError> injectedShowError_;
    std::vector<std::weak_ptr<LocalBannerView>> banners_;
    Ref<LocalFullScreenAdView> showing_;
    Ref<Canvas> canvases_[3];
    std::unique_ptr<LocalConsent> consent_;
    int consentFormsShown_ = 0;

    // Worker state, under mutex_.
    std::mutex mutex_;
    std::condition_variable_any wake_;  // the worker: new jobs
    std::condition_variable done_;      // the main thread: jobs finished
    std::vector<Job> jobs_;
    std::vector<int64_t> runningDue_;  // due frames of jobs taken but not finished
    uint64_t nextResponseId_ = 1;
    uint64_t generation_ = 0;  // bumps with every new job, so a waiting worker looks again
    bool stopping_ = false;    // the destructor asks the worker to finish
    // A plain thread with its own stop flag: the browser build's C++ library has no jthread. Joined by
    // the destructor before the state above goes.
    std::thread worker_;
};
