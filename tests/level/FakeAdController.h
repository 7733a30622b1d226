/*
 * Stands in for the ad service in tests: constructing one makes it the shared instance, the
 * overrides append each call's name to a list, and a reward request also runs the test's callback
 * before returning.
 */
#pragma once
// An ad facade that records calls; a rewarded video "watched" at once calls `onReward` with its type.
#include <functional>
#include <string>
#include <vector>

#include "services/AdController.h"

class FakeAdController : public AdController {
public:
    std::vector<std::string> calls;
    std::function<void(int)> onReward;

    FakeAdController() { instance = this; }
    ~FakeAdController() override {
        // A newer fake may have taken over the pointer; it then stays in place.
        if (instance == this) instance = nullptr;
    }

#define FAKE_AD(name)           \
    void name() override {      \
        calls.push_back(#name); \
    }
    FAKE_AD(LoadInterstitialAd)
    FAKE_AD(ShowInterstitialAd)
    FAKE_AD(LoadRewardlAd)
    FAKE_AD(LoadBannerAd)
    FAKE_AD(ShowBannerAd)
    FAKE_AD(HideBannerAd)
    FAKE_AD(DestroyBannerAd)
    FAKE_AD(LoadMediumBannerAd)
    FAKE_AD(ShowMediumBannerAd)
    FAKE_AD(HideMediumBannerAd)
    FAKE_AD(DestroyMediumBannerAd)
    FAKE_AD(ShowTopRightBannerAd)
    FAKE_AD(HideTopRightBannerAd)
    FAKE_AD(LoadAdaptiveBannerAd)
    FAKE_AD(HideAdaptiveBannerAd)
    FAKE_AD(DestroyAdaptiveBannerAd)
    FAKE_AD(LoadCollapsibleBannerAd)
    FAKE_AD(ShowAppOpenAd)
    FAKE_AD(RequestAppOpen)
    FAKE_AD(LoadRewardedInterstitialAd)
    FAKE_AD(ShowRewardedInterstitialAd)
#undef FAKE_AD
    void ShowRewardAd(int count) override {
        // Logged before the callback runs, so a callback that reads `calls` already finds this
        // entry, for example "ShowRewardAd(2)".
        calls.push_back("ShowRewardAd(" + std::to_string(count) + ")");
        if (onReward) onReward(count);
    }
};
