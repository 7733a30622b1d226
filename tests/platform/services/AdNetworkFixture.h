#pragma once
// A headless platform with the local ad network at a short, frame-counted latency and a fresh store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ads/AdsModule.h"

class AdNetworkFixture : public ::testing::Test {
protected:
    static constexpr int kLatency = 3;  // frames from a request to its answer

    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        platform = std::make_unique<Platform>(PlatformOptions{true, 1280, 720});
        net = &AdsModule::Get()->network();
        net->settings.latencyInFrames = true;
        net->settings.latencyFrames = kLatency;
        net->settings.pixelsPerDp = 2.0f;
    }
    void TearDown() override {
        platform.reset();
        PlayerPrefs::UseMemoryOnly();
    }

    Engine& engine() { return platform->engine(); }
    ScriptedInputBackend& input() { return *platform->scripted(); }
    void Frames(int n) { engine().RunFrames(n); }
    void Seconds(float s) { engine().RunSeconds(s); }
    // Drives frames until `done` holds; returns the frames it took, or -1 past the budget.
    int RunUntil(const std::function<bool()>& done, int maxFrames = 120) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return -1;
    }

    std::unique_ptr<Platform> platform;
    LocalAdNetwork* net = nullptr;
};
