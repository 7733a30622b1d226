#pragma once
// Deployment settings of the online services: addresses, the analytics upload and the Android-facing
// device values a desktop run stands in for. Read from "services.json" in the data directory, then
// overridden by command-line flags; the game reads `ServiceSettings::current`.
#include <filesystem>
#include <optional>
#include <string>

struct ServiceSettings {
    // Remote configuration documents (empty: not fetched; the routines log a network failure).
    std::string gameConfigUrl;
    std::string commonConfigUrl;
    float requestTimeout = 10.0f;  // s per remote configuration request

    // Analytics upload: events go to analytics.jsonl always, and in batches to this address when set.
    std::string analyticsUrl;
    int analyticsBatchSize = 20;        // events per upload
    float analyticsFlushInterval = 30;  // s of real time a partial batch waits before it goes anyway

    // The game's store page, opened by the rating prompt and the update prompt.
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.coasterdrive.game";

    // What the device reports: the Android API level, and how the notification permission is settled on
    // a device that asks ("ask": a dialog; "granted" / "denied": answered without one).
    int androidApiLevel = 34;
    std::string notificationPermission = "ask";
    // Hand notifications to the desktop's notification service when it has one; else an in-game toast.
    bool desktopNotifications = true;

    static inline ServiceSettings* currentOverride = nullptr;
    static ServiceSettings& current();

    // Reads the keys present in a JSON object file over `into`. A missing file is fine (true); a bad
    // file or bad value is logged and skipped, leaving the defaults.
    static bool LoadFile(const std::filesystem::path& file, ServiceSettings& into);
    static constexpr const char* kFileName = "services.json";
};
