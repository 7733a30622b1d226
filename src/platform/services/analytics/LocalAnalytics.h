#pragma once
// The local analytics client: every event is appended as one JSON line (name, parameters, time) to a file,
// and, when an address is set, uploaded in batches off the main thread. A failed upload keeps its events
// for the next one.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/ServiceThreads.h"
#include "platform/services/analytics/AnalyticsClient.h"

class HttpClient;

class LocalAnalytics : public AnalyticsClient {
public:
    struct Options {
        std::filesystem::path eventsFile;  // analytics.jsonl
        std::string uploadUrl;             // empty: no upload
        int batchSize = 20;                // events per upload
        float flushInterval = 30.0f;       // s a partial batch waits
        size_t maxPending = 2000;          // oldest events beyond this are dropped from the upload queue
    };

    LocalAnalytics(Options options, ServiceWorker& worker);
    ~LocalAnalytics() override;

    // What the dependency check reports; tests and settings pick it.
    std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::Available};

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    std::string DefaultAppName() const override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

    // Called each frame with real seconds: uploads a partial batch once it waited flushInterval.
    void Tick(float realSeconds);
    // Starts an upload of whatever is pending now.
    void Flush();
    [[nodiscard]] size_t pendingUpload() const;
    [[nodiscard]] int uploadsSucceeded() const { return uploadsOk_; }
    [[nodiscard]] int uploadsFailed() const { return uploadsFailed_; }
    // True while an upload is on its way.
    [[nodiscard]] bool uploading() const { return uploading_; }

    // One event as a JSON object {"name", "parameters", "time"}.
    [[nodiscard]] static nlohmann::json EventJson(const std::string& name,
                                                  const std::vector<AnalyticsParameter>& parameters);

private:
    void FlushLocked(std::unique_lock<std::mutex>& lock);

    Options options_;
    ServiceWorker& worker_;
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> pending_;
    float sinceFlush_ = 0;
    std::atomic<bool> uploading_{false};
    std::atomic<bool> available_{false};
    std::atomic<int> uploadsOk_{0}, uploadsFailed_{0};
    bool fileErrorLogged_ = false;
    std::unique_ptr<HttpClient> http_;  // last: its worker stops before the rest goes
};

// UTC time as "2026-12-23T04:55:00.123Z".
[[nodiscard]] std::string UtcTimestamp();
