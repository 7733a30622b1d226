#pragma once
// The local messaging client. Messages come from a spool folder (one JSON file per message, picked up by
// a scan every half second of unscaled time; a read file is removed, one that cannot be read is renamed
// "*.bad") or straight from Deliver(). Arrival is reported on the client's worker thread, as a real
// client reports it.
//
// A message file: {"from": "...", "messageId": "...", "notification": {"title": "...", "body": "..."},
//                  "data": {"key": "value", ...}}   (every member optional; data values read as text)
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/services/ServiceThreads.h"
#include "platform/services/analytics/MessagingClient.h"

class LocalMessaging : public MessagingClient {
public:
    LocalMessaging(std::filesystem::path spoolDir, ServiceWorker& worker);

    std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::Available};
    // Topics whose subscription fails; tests set it.
    std::set<std::string> failingTopics;
    static constexpr float kScanInterval = 0.5f;  // s of unscaled time between spool scans
    // Each scan tick waits for the worker first and for the scan after: for fixed-step (headless) runs,
    // whose frames do not follow the clock.
    bool settleEachScan = false;
    static constexpr size_t kMaxMessageBytes = 64 * 1024;

    void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    Subscription OnTokenReceived(std::function<void(const std::string& token)> fn) override;
    Subscription OnMessageReceived(std::function<void(const MessagingMessage&)> fn) override;
    void SubscribeAsync(const std::string& topic, std::function<void(bool)> done) override;

    // Hands a message to the client as if it had arrived from the network.
    void Deliver(MessagingMessage message);
    // Called each frame with unscaled seconds; scans the spool when due.
    void Tick(float unscaledSeconds);
    // Reads every message file in the spool now (on the worker).
    void ScanNow();
    [[nodiscard]] const std::filesystem::path& spoolDir() const { return spoolDir_; }
    [[nodiscard]] bool subscribedTo(const std::string& topic) const;

    // Parses one message document; none when it is not a JSON object or a member has the wrong shape.
    [[nodiscard]] static std::optional<MessagingMessage> Parse(const std::string& text);

private:
    void Scan();

    std::filesystem::path spoolDir_;
    ServiceWorker& worker_;
    ThreadSafeHandlers<const std::string&> tokenHandlers_;
    ThreadSafeHandlers<const MessagingMessage&> messageHandlers_;
    mutable std::mutex mutex_;
    std::set<std::string> topics_;
    std::string token_;
    float sinceScan_ = 0;
    std::atomic<bool> scanQueued_{false};
};
