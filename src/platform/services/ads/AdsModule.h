#pragma once
// Plugs the local ad network into the frame loop: once a frame, before the game's Update, it runs the
// work posted to the main thread. The network lives as long as the engine.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/services/ads/LocalAdNetwork.h"

class AdsModule : public EngineModule {
public:
    explicit AdsModule(LocalAdNetworkSettings settings = DefaultSettings());

    // The module of the current engine, or none.
    static AdsModule* Get();
    // Adds the module to this engine unless it has one.
    static AdsModule& Install(Engine& engine);
    // Settings for networks made from now on: frame-counted latency when headless.
    static LocalAdNetworkSettings DefaultSettings();

    LocalAdNetwork& network() { return *network_; }

    void ProcessInput() override { network_->Pump(); }

private:
    std::shared_ptr<LocalAdNetwork> network_;
};
