/*
 * Sets up push messaging in a fixed order: notification permission, then the channel, then a
 * dependency check, and only after that the message handlers and the topic subscription. Incoming
 * messages are logged, and those carrying only data are turned into a local notification.
 */
#include "services/FirebaseNotificationHandler.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/services/OnlineServices.h"

void FirebaseNotificationHandler::Start() {
    OnlineServices* services = OnlineServices::Current();
    if (!services) return;
    AndroidDevice& device = services->device();
    int sdk = device.GetStaticInt("android.os.Build$VERSION", "SDK_INT");
    // The user is asked only on systems at or above the API level that needs this permission, and
    // only if it is not yet granted.
    if (sdk >= kPermissionApiLevel && !device.HasUserAuthorizedPermission(kPermission))
        device.RequestUserPermission(kPermission);

    // Registered before any message can arrive, because OnMessageReceived posts to this channel
    // and newer Android versions drop notifications whose channel does not exist.
    services->notifications().RegisterChannel(
        {kChannelId, "Default Notifications", "General app notifications", 3});

    Ref<FirebaseNotificationHandler> self(this);
    LocalMessaging& messaging = services->messaging();
    messaging.CheckDependenciesAsync([services, self, &messaging](DependencyStatus status) {
        // Moves to the main thread before touching the handler. The Ref is checked after the move,
        // since the object may be destroyed while the step waits.
        services->PostToMainThread([services, self, &messaging, status] {
            FirebaseNotificationHandler* h = self.get();
            if (!h) return;
            if (status != DependencyStatus::Available) {
                Log::Error(std::string("Could not resolve all messaging dependencies: ") +
                           DependencyStatusName(status));
                return;
            }
            h->tokenSub_ = messaging.OnTokenReceived([](const std::string&) {
                // The registration token is neither kept, sent nor shown.
            });
            LocalNotifications& notifications = services->notifications();
            // The subscription is kept so OnDestroy can end it. The callback captures the
            // notification service and not the handler.
            h->messageSub_ = messaging.OnMessageReceived(
                [&notifications](const MessagingMessage& m) { OnMessageReceived(m, notifications); });
            messaging.SubscribeAsync(kTopic, [services](bool ok) {
                services->PostToMainThread([ok] {
                    if (ok)
                        Log::Info(std::string("Subscribed to topic \"") + kTopic + "\"");
                    else
                        Log::Error(std::string("Subscribing to topic \"") + kTopic + "\" failed");
                });
            });
            // Means the handlers are attached. It does not wait for the topic subscription, whose
            // result is only logged.
            h->messagingReady = true;
            Log::Info("Messaging initialised");
        });
    });
}

void FirebaseNotificationHandler::OnDestroy() {
    // Ends both subscriptions, so no further messages are delivered through them after
    // destruction.
    tokenSub_.Disconnect();
    messageSub_.Disconnect();
}

void FirebaseNotificationHandler::OnMessageReceived(const MessagingMessage& message,
                                                    LocalNotifications& notifications) {
    Log::Info("Message from: " + message.from);
    if (message.notification)
        Log::Info("Notification title: " + message.notification->title +
                  ", body: " + message.notification->body);
    for (auto& [key, value] : message.data) Log::Info("Data " + key + ": " + value);
    // Showing these here as well would give the user the same notification twice.
    if (message.notification) return;  // the system shows those itself
    if (message.data.empty()) return;

    LocalNotification n;
    auto title = message.data.find("title");
    auto body = message.data.find("body");
    // Missing keys get defaults: data holding only title "Sale" gives that title with an empty
    // text, and data with neither key gives "New Message".
    n.title = title != message.data.end() ? title->second : "New Message";
    n.text = body != message.data.end() ? body->second : "";
    n.smallIcon = "default";
    n.largeIcon = "app_icon";
    n.fireTimeMs = 0;  // now
    notifications.SendNotification(n, kChannelId);
    Log::Info("Local notification triggered for a data-only message");
}
