#pragma once
// The online services of one engine: the analytics and messaging client, local notifications and the
// device's Android interface, with the worker thread and main-thread queue they share. Game code reaches
// them through OnlineServices::Current(); the module is made on first use from ServiceSettings::current()
// and the data directory (Application::persistentDataPath).
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceThreads.h"
#include "platform/services/analytics/LocalAnalytics.h"
#include "platform/services/analytics/LocalMessaging.h"
#include "platform/services/notifications/AndroidDevice.h"
#include "platform/services/notifications/LocalNotifications.h"

class OnlineServices : public EngineModule {
public:
    explicit OnlineServices(const ServiceSettings& settings = ServiceSettings::current(),
                            std::filesystem::path dataDir = Application::persistentDataPath);
    ~OnlineServices() override;

    // The running engine's services, made on first use; none without an engine.
    static OnlineServices* Current();

    LocalAnalytics& analytics() { return *analytics_; }
    LocalMessaging& messaging() { return *messaging_; }
    LocalNotifications& notifications() { return *notifications_; }
    AndroidDevice& device() { return device_; }
    ServiceWorker& worker() { return worker_; }

    // Runs `fn` on the main thread during the next frame. Safe from any thread.
    void PostToMainThread(std::function<void()> fn) { mainQueue_.Post(std::move(fn)); }
    // Lets the worker finish what it was given, then runs what it posted to the main thread. For tests
    // and shutdown; a frame does the second half on its own.
    void Settle();

    static constexpr const char* kEventsFile = "analytics.jsonl";
    static constexpr const char* kNotificationsFile = "notifications.jsonl";
    static constexpr const char* kSpoolDir = "messages";

    void ProcessInput() override;

private:
    std::filesystem::path dataDir_;
    ServiceMainQueue mainQueue_;
    AndroidDevice device_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalMessaging> messaging_;
    // Last: joined first, so no job outlives the clients it uses.
    ServiceWorker worker_;
};
