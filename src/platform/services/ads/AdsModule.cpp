/*
 * Attaches one ad network to an engine on request and finds it again through whichever engine is
 * current; headless runs get latency counted in frames.
 */
#include "platform/services/ads/AdsModule.h"

#include "platform/core/Application.h"

AdsModule::AdsModule(LocalAdNetworkSettings settings)
    : network_(std::make_shared<LocalAdNetwork>(std::move(settings))) {}

AdsModule* AdsModule::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<AdsModule>() : nullptr;
}

AdsModule& AdsModule::Install(Engine& engine) {
    // A repeated call returns the module already there, with its network and settings untouched.
    if (auto* m = engine.GetModule<AdsModule>()) return *m;
    return *engine.AddModule(std::make_unique<AdsModule>());
}

LocalAdNetworkSettings AdsModule::DefaultSettings() {
    LocalAdNetworkSettings s;
    s.latencyInFrames = Application::isHeadless;
    return s;
}
