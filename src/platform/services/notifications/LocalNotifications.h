#pragma once
// Local notifications: channels, and notifications sent on them. On a desktop with a notification service
// they go to `notify-send` (an argument vector, never a shell); otherwise, or when that cannot start, an
// in-game toast shows them on a top-most canvas. Every notification is also recorded as a JSON line.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/ServiceThreads.h"

class GameObject;
class Text;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's scale: 3 is default
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTimeMs = 0;  // ms since the epoch; now or earlier fires at once
};

class LocalNotifications {
public:
    // Starts the desktop notifier with this argument vector; false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    LocalNotifications(std::filesystem::path recordFile, ServiceMainQueue& mainQueue);
    ~LocalNotifications();

    // Registering an id again replaces it. Safe from any thread.
    void RegisterChannel(const NotificationChannel& channel);
    [[nodiscard]] bool HasChannel(const std::string& id) const;
    [[nodiscard]] NotificationChannel GetChannel(const std::string& id) const;
    // Safe from any thread. A notification on an unregistered channel is dropped with an error line.
    // Returns the notification's id, or -1 when dropped.
    int SendNotification(const LocalNotification& notification, const std::string& channelId);

    // None: only the toast. The default starts notify-send from PATH.
    void SetLauncher(Launcher launcher);
    [[nodiscard]] static Launcher DesktopLauncher();
    // The argument vector given to the launcher.
    [[nodiscard]] static std::vector<std::string> NotifyArgs(const LocalNotification& n,
                                                             const NotificationChannel& channel);

    // On the main thread each frame: shows queued toasts, each for kToastSeconds of unscaled time.
    void Tick(float unscaledSeconds);
    static constexpr float kToastSeconds = 4.0f;
    // The toast's root object ("NotificationToast"), made on first need; none before.
    [[nodiscard]] GameObject* toast() const { return toastRoot_.get(); }
    [[nodiscard]] int sentCount() const;

private:
    void ShowToast(const LocalNotification& n);
    void EnsureToast();

    std::filesystem::path recordFile_;
    ServiceMainQueue& mainQueue_;
    mutable std::mutex mutex_;
    std::map<std::string, NotificationChannel> channels_;
    Launcher launcher_;
    int nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // Main thread only.
    std::deque<LocalNotification> toastQueue_;
    float toastLeft_ = 0;
    Ref<GameObject> toastRoot_;
    Ref<Text> toastTitle_;
    Ref<Text> toastText_;
};
