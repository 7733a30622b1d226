/*
 * Builds the notification, analytics and messaging clients around one shared worker thread and
 * main-thread queue, then ticks them every frame. Work done on the worker can come back through
 * mainQueue_, which runs in ProcessInput or Settle.
 */
#include "platform/services/OnlineServices.h"

#include "platform/core/Time.h"

namespace {
// Any text other than the two fixed answers, "ask" included, means asking.
AndroidDevice::PromptMode ModeOf(const std::string& setting) {
    if (setting == "granted") return AndroidDevice::PromptMode::Grant;
    if (setting == "denied") return AndroidDevice::PromptMode::Deny;
    return AndroidDevice::PromptMode::Ask;
}
}  // namespace

OnlineServices::OnlineServices(const ServiceSettings& settings, std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)),
      device_(settings.androidApiLevel, ModeOf(settings.notificationPermission)) {
    // Without a data directory the paths stay empty; joining the name to an empty path would give
    // a file in the working directory.
    auto in = [&](const char* name) { return dataDir_.empty() ? std::filesystem::path{} : dataDir_ / name; };
    notifications_ = std::make_unique<LocalNotifications>(in(kNotificationsFile), mainQueue_);
    // Nobody sees a desktop notification from a headless run.
    Engine* engine = Engine::Current();
    if (!settings.desktopNotifications || !engine || engine->headless()) notifications_->SetLauncher({});
    LocalAnalytics::Options o;
    o.eventsFile = in(kEventsFile);
    o.uploadUrl = settings.analyticsUrl;
    o.batchSize = settings.analyticsBatchSize;
    o.flushInterval = settings.analyticsFlushInterval;
    analytics_ = std::make_unique<LocalAnalytics>(o, worker_);
    std::filesystem::path spool = in(kSpoolDir);
    if (!spool.empty()) {
        // With an error code, a folder that cannot be made does not throw out of the constructor.
        std::error_code ec;
        std::filesystem::create_directories(spool, ec);
    }
    messaging_ = std::make_unique<LocalMessaging>(spool, worker_);
    messaging_->settleEachScan = !engine || engine->headless();
}

OnlineServices::~OnlineServices() {
    // Jobs may post back to the main queue or touch the clients: stop them while everything exists.
    worker_.WaitIdle();
}

OnlineServices* OnlineServices::Current() {
    Engine* e = Engine::Current();
    return e ? &e->Module<OnlineServices>() : nullptr;
}

void OnlineServices::Settle() {
    // Waiting comes first so that whatever the last jobs post is drained too. Jobs that the
    // drained work gives the worker are not waited for.
    worker_.WaitIdle();
    mainQueue_.Drain();
}

void OnlineServices::ProcessInput() {
    // Results from the worker are applied before the clients tick. Their time is unscaled, so
    // slowing or pausing the game does not stretch their intervals.
    mainQueue_.Drain();
    analytics_->Tick(Time::unscaledDeltaTime);
    messaging_->Tick(Time::unscaledDeltaTime);
    notifications_->Tick(Time::unscaledDeltaTime);
}
