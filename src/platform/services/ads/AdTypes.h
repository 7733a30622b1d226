#pragma once
// Plain data of the advertising SDK boundary: requests, sizes, positions, errors, rewards, revenue and
// the answers of initialisation. Nothing here touches the engine.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* AdFormatName(AdFormat format);

// Error codes the network answers with.
enum class AdErrorCode {
    InternalError = 0,
    InvalidRequest = 1,  // empty or unknown ad unit identifier
    NetworkError = 2,
    NoFill = 3,
    AdAlreadyUsed = 4,  // a full-screen ad is shown once
    AdNotReady = 5,
    AnotherAdShowing = 6,
    AdExpired = 7,
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
    std::string domain = "local.ads";
    int GetCode() const { return static_cast<int>(code); }
    const std::string& GetMessage() const { return message; }
    std::string ToString() const;
};

// What the network says about the answer to one request; logged by callers, never parsed.
struct ResponseInfo {
    std::string responseId;
    std::string adapterName;
    std::string creative;  // which test creative filled the slot
    std::string ToString() const;
};

// Estimated revenue of one impression.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    int64_t valueMicros = 0;  // currency units × 10^6
    std::string currencyCode = "USD";
    Precision precision = Precision::Estimated;
};

// What a rewarded format grants when it was watched to the end.
struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State state = State::NotReady;
    std::string description;
    int latencyMillis = 0;
};
const char* AdapterStateName(AdapterStatus::State s);

// The answer of initialisation: one entry per mediation adapter, by adapter name.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

// Parameters of one ad request. Extras are network-specific switches (e.g. "collapsible" = "bottom").
struct AdRequest {
    std::map<std::string, std::string> extras;
    std::vector<std::string> keywords;
};

enum class ScreenOrientation { Landscape, Portrait };

// Banner sizes in density-independent pixels (dp). The local network draws one dp as
// LocalAdNetworkSettings::pixelsPerDp screen pixels.
struct AdSize {
    enum class Kind { Fixed, AnchoredAdaptive };
    static constexpr int kFullWidth = -1;  // width of the whole screen

    int width = 320;  // dp, or kFullWidth
    int height = 50;  // dp; for adaptive sizes, the height picked for the screen at creation
    Kind kind = Kind::Fixed;

    static AdSize Banner() { return {320, 50, Kind::Fixed}; }
    static AdSize MediumRectangle() { return {300, 250, Kind::Fixed}; }
    static AdSize LargeBanner() { return {320, 100, Kind::Fixed}; }
    // A full-width banner whose height suits the orientation and the screen: 15 % of the screen's
    // height in dp for landscape (10 % of it for portrait), between 50 and 90 dp. widthDp may be kFullWidth.
    static AdSize AnchoredAdaptive(ScreenOrientation orientation, int widthDp);
    // The same for the orientation the screen has now.
    static AdSize CurrentOrientationAnchoredAdaptive(int widthDp);
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* AdPositionName(AdPosition p);

// A list of handlers, as an SDK's events are: `ad->OnAdClicked += [] { ... };`.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    AdEvent& operator+=(Handler h) {
        handlers_.push_back(std::move(h));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    void Invoke(Args... args) const {
        // A handler may clear the list (a destroyed ad), so iterate over a copy.
        auto copy = handlers_;
        for (auto& h : copy)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};
