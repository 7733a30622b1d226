/*
 * Holds the ad handles a game works with: one template gives the four full-screen formats their
 * shared state and show path, and a banner class keeps a reference to its creative on screen. Both
 * refer to the network weakly, so a handle the game keeps does not keep the network alive. A
 * full-screen ad needs SetSelf before it can show, because ShowImpl passes the network a shared
 * pointer to the ad.
 */
#pragma once
// The local network's ad objects (private to the network and its views).
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/ads/AdObjects.h"
#include "platform/services/ads/LocalAdNetwork.h"

class GameObject;

// What the network needs to know of any of its full-screen ads.
struct LocalFullScreenState {
    ResponseInfo info;
    AdReward reward;
    double expiresAt = 0;  // s of unscaled engine time
    float seconds = 0;     // how long it plays: to the close control, or to the reward
    bool testUnit = true;
    // This flag and destroyed each make CanShowAd false, whatever time is left before expiry.
    bool shown = false;
    bool destroyed = false;
};

template <class Base>
class LocalFullScreen : public Base, public LocalFullScreenState {
public:
    LocalFullScreen(std::weak_ptr<LocalAdNetwork> network, LocalFullScreenState state)
        : LocalFullScreenState(std::move(state)), network_(std::move(network)) {}

    // False once the network is gone. The expiry itself is excluded: with expiresAt at 3600, the
    // ad can show at 3599.9 but not at 3600.
    bool CanShowAd() const override {
        auto n = network_.lock();
        return n && !shown && !destroyed && n->Internal_Now() < expiresAt;
    }
    ResponseInfo GetResponseInfo() const override { return info; }
    // Only marks the ad, so CanShowAd turns false; an ad view already on screen is not closed from
    // here.
    void Destroy() override { destroyed = true; }
    void SetSelf(std::weak_ptr<FullScreenAd> self) { weakSelf_ = std::move(self); }

protected:
    // Does nothing when the network or the ad can no longer be locked, and onReward is then
    // dropped uncalled. Formats without a reward pass their state's reward along too.
    void ShowImpl(std::function<void(AdReward)> onReward) override {
        auto n = network_.lock();
        auto me = weakSelf_.lock();
        if (n && me) n->Internal_Show(me, std::move(onReward), reward);
    }

private:
    std::weak_ptr<LocalAdNetwork> network_;
    std::weak_ptr<FullScreenAd> weakSelf_;
};

class LocalInterstitial final : public LocalFullScreen<InterstitialAd> {
public:
    using LocalFullScreen::LocalFullScreen;
};
class LocalAppOpen final : public LocalFullScreen<AppOpenAd> {
public:
    using LocalFullScreen::LocalFullScreen;
};
class LocalRewarded final : public LocalFullScreen<RewardedAd> {
public:
    using LocalFullScreen::LocalFullScreen;
    // The same value ShowImpl hands to the network, so the reward announced before the show
    // matches the one passed on.
    AdReward GetRewardItem() const override { return reward; }
};
class LocalRewardedInterstitial final : public LocalFullScreen<RewardedInterstitialAd> {
public:
    using LocalFullScreen::LocalFullScreen;
    AdReward GetRewardItem() const override { return reward; }
};

class LocalBannerView final : public BannerView, public std::enable_shared_from_this<LocalBannerView> {
public:
    LocalBannerView(std::weak_ptr<LocalAdNetwork> network, std::string unitId, AdSize size,
                    AdPosition position, int serial);
    ~LocalBannerView() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    ResponseInfo GetResponseInfo() const override { return info_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    float GetWidthInPixels() const override;
    float GetHeightInPixels() const override;

    const std::string& unitId() const { return unitId_; }
    bool visible() const { return visible_; }
    bool destroyed() const { return destroyed_; }
    // True while a creative's root object exists, which is not the same as having asked for an ad.
    bool loaded() const { return static_cast<bool>(root_); }
    bool collapsible() const { return !collapsibleAnchor_.empty(); }
    bool expanded() const { return expanded_; }
    // The size on screen now, dp: the expanded collapsible creative is taller.
    float HeightDp() const;
    // Becomes part of the root object's name, as in "AdBannerView#3", which tells several banners
    // apart on the shared canvas.
    int serial() const { return serial_; }
    GameObject* root() const { return root_.get(); }

    // Main thread: a load answered with an ad.
    void Internal_Fill(const ResponseInfo& info, const AdRequest& request, bool testUnit);
    void Internal_Collapse();

private:
    void Rebuild(bool testUnit);
    void RecordImpression();

    std::weak_ptr<LocalAdNetwork> network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int serial_;
    ResponseInfo info_;
    std::string collapsibleAnchor_;  // "bottom" or "top" while the creative is collapsible
    bool visible_ = true;
    bool destroyed_ = false;
    bool expanded_ = false;
    bool impressionRecorded_ = false;
    Ref<GameObject> root_;
};
