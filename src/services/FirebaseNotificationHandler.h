#pragma once
// Prepares notifications: asks for the notification permission where the Android version needs it,
// registers the app's channel, listens for push messages and the topic "all", and turns data-only
// messages that arrive while the game runs into local notifications.
#include "platform/core/Behaviour.h"
#include "platform/ui/UIEvent.h"

class LocalNotifications;
struct MessagingMessage;

class FirebaseNotificationHandler : public Behaviour {
public:
    static constexpr const char* kChannelId = "default_channel";
    static constexpr const char* kTopic = "all";
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr int kPermissionApiLevel = 33;  // Android 13 asks for it at run time

    void Start() override;
    void OnDestroy() override;

    // Runs on the client's worker thread: logs, then posts a local notification for a data-only message.
    static void OnMessageReceived(const MessagingMessage& message, LocalNotifications& notifications);
    // True once the messaging continuation subscribed to tokens and messages.
    bool messagingReady = false;

private:
    Subscription tokenSub_;
    Subscription messageSub_;
};
