#pragma once
// The scenes between levels with the ad services of the first scene, on the local ad network at a short,
// frame-counted latency.
#include <functional>

#include "level/FlowSceneFixture.h"
#include "platform/services/ads/AdsModule.h"
#include "services/AdController.h"
#include "services/AdServices.h"
#include "services/AdmobManager.h"
#include "services/CallBacksController.h"

class AdServicesFixture : public FlowSceneFixture {
protected:
    static constexpr int kLatency = 2;  // frames from an ad request to its answer

    void SetUp() override {
        FlowSceneFixture::SetUp();
        Configure();
    }

    // The network of the current platform, set for quick tests: short ads, 2 px per dp.
    void Configure() {
        net = &AdsModule::Get()->network();
        net->settings.latencyInFrames = true;
        net->settings.latencyFrames = kLatency;
        net->settings.pixelsPerDp = 2.0f;
        net->settings.interstitialSeconds = 1.0f;
        net->settings.rewardedSeconds = 2.0f;
    }

    // Creates the services as the first scene does and waits until both full-screen ads are loaded
    // (or the loads answered). With `consented`, the player answered the consent form in an earlier run.
    void StartAds(bool consented = true) {
        if (consented) PlayerPrefs::SetInt(LocalAdNetwork::kConsentChoiceKey, 1);
        CreateAdServices();
        Frames(1);
        manager = Adsetup2023::AdmobManager::instance;
        facade = AdController::instance;
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(facade, nullptr);
        // Initialisation answers, posts the two loads, and they answer.
        Frames(2 * kLatency + 3);
    }

    int RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return -1;
    }
    // Unscaled time of the last request of this format, or -1.
    float LastRequestTime(AdFormat f) const {
        float t = -1;
        for (const auto& r : net->requests())
            if (r.format == f) t = r.unscaledTime;
        return t;
    }

    LocalAdNetwork* net = nullptr;
    Adsetup2023::AdmobManager* manager = nullptr;
    AdController* facade = nullptr;
};
