#pragma once
// The cloud-messaging side of the analytics and messaging client.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/analytics/AnalyticsClient.h"
#include "platform/ui/UIEvent.h"

struct MessageNotification {
    std::string title;
    std::string body;
};

struct MessagingMessage {
    std::string from;       // sender
    std::string messageId;  // may be empty
    std::optional<MessageNotification> notification;
    std::map<std::string, std::string> data;  // data entries, in key order
};

class MessagingClient {
public:
    virtual ~MessagingClient() = default;

    // `done` runs on the client's worker thread.
    virtual void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Both are called on the client's worker thread, while the game runs.
    [[nodiscard]] virtual Subscription OnTokenReceived(std::function<void(const std::string& token)> fn) = 0;
    [[nodiscard]] virtual Subscription OnMessageReceived(std::function<void(const MessagingMessage&)> fn) = 0;
    // `done(succeeded)` runs on the client's worker thread.
    virtual void SubscribeAsync(const std::string& topic, std::function<void(bool)> done) = 0;
};
