/*
 * Sends a notification from whichever thread calls, first through the launcher and, if that is
 * missing or fails, as an in-game toast. Channels, launcher, id counter and record file are
 * guarded by mutex_, while the toast queue and its UI objects are touched on the main thread
 * without a lock. A toast crosses over through mainQueue_, and Tick then shows the queued ones one
 * after another. A channel must be registered before a notification is sent on it.
 */
#include "platform/services/notifications/LocalNotifications.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/Core.h"
#include "platform/services/analytics/LocalAnalytics.h"
#include "platform/ui/UIFactory.h"

namespace {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path recordFile, ServiceMainQueue& mainQueue)
    : recordFile_(std::move(recordFile)), mainQueue_(mainQueue), launcher_(DesktopLauncher()) {}

// Tasks already posted to the main queue hold a weak pointer to this flag. Clearing it makes them
// do nothing once this object is gone.
LocalNotifications::~LocalNotifications() {
    *alive_ = false;
    if (GameObject* root = toastRoot_.get()) Object::Destroy(root);
}

void LocalNotifications::SetLauncher(Launcher launcher) {
    std::lock_guard lock(mutex_);
    launcher_ = std::move(launcher);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(mutex_);
    channels_[channel.id] = channel;
}

bool LocalNotifications::HasChannel(const std::string& id) const {
    std::lock_guard lock(mutex_);
    return channels_.count(id) != 0;
}

NotificationChannel LocalNotifications::GetChannel(const std::string& id) const {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(id);
    return it == channels_.end() ? NotificationChannel{} : it->second;
}

int LocalNotifications::sentCount() const {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and advance once per accepted notification: after three sends nextId_ is 4
    // and the count is 3. Dropped notifications use no id.
    return nextId_ - 1;
}

std::vector<std::string> LocalNotifications::NotifyArgs(const LocalNotification& n,
                                                        const NotificationChannel& channel) {
    // Importance 4 and above is critical, 2 and below is low, so the default of 3 gives normal.
    std::string urgency = channel.importance >= 4 ? "critical" : channel.importance <= 2 ? "low" : "normal";
    // "--" ends the options: a title that starts with '-' stays a title.
    return {"notify-send", "--app-name=Coaster Drive", "--urgency=" + urgency, "--", n.title, n.text};
}

int LocalNotifications::SendNotification(const LocalNotification& n, const std::string& channelId) {
    NotificationChannel channel;
    Launcher launcher;
    int id = 0;
    {
        // Channel and launcher are copied here so that the launcher runs after the lock is
        // released. A slow start then blocks no other caller, and a launcher that calls back into
        // this object does not deadlock on the non-recursive mutex.
        std::lock_guard lock(mutex_);
        auto it = channels_.find(channelId);
        if (it == channels_.end()) {
            Log::Error("Notification dropped: no channel \"" + channelId + "\" is registered");
            return -1;
        }
        channel = it->second;
        launcher = launcher_;
        id = nextId_++;
    }
    bool desktop = launcher && launcher(NotifyArgs(n, channel));
    nlohmann::json record = {{"id", id},
                             {"time", UtcTimestamp()},
                             {"channel", channelId},
                             {"title", n.title},
                             {"text", n.text},
                             {"smallIcon", n.smallIcon},
                             {"largeIcon", n.largeIcon},
                             {"fireTime", n.fireTimeMs > 0 ? n.fireTimeMs : NowMs()},
                             {"shownAs", desktop ? "desktop" : "toast"}};
    {
        // Taking the lock again keeps lines written by two threads from mixing. Between the two
        // locks another send may overtake, so lines can stand out of id order.
        std::lock_guard lock(mutex_);
        if (!recordFile_.empty()) {
            std::ofstream out(recordFile_, std::ios::app);
            // Indent -1 keeps the record on one line, and the replace handler turns invalid UTF-8
            // into a replacement character where dump would otherwise throw.
            out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        }
    }
    if (!desktop) {
        std::weak_ptr<bool> alive = alive_;
        // The flag is tested before this is used, because the task may run after the destructor.
        // The notification is captured by value, as the caller's object may be gone by then.
        mainQueue_.Post([this, alive, n] {
            if (auto a = alive.lock(); a && *a) toastQueue_.push_back(n);
        });
    }
    return id;
}

void LocalNotifications::Tick(float unscaledSeconds) {
    if (toastLeft_ > 0) {
        toastLeft_ -= unscaledSeconds;
        if (toastLeft_ <= 0 && toastRoot_) toastRoot_->SetActive(false);
    }
    // Tested after the countdown, so a toast that runs out in this call is followed by the next
    // one in the same frame.
    if (toastLeft_ <= 0 && !toastQueue_.empty()) {
        LocalNotification n = std::move(toastQueue_.front());
        toastQueue_.pop_front();
        ShowToast(n);
    }
}

void LocalNotifications::EnsureToast() {
    if (toastRoot_ && toastTitle_ && toastText_) return;
    if (!Engine::Current()) return;
    Canvas* canvas = UIFactory::CreateCanvas("NotificationToast", 32000);  // over every screen
    DontDestroyOnLoad(canvas->gameObject());
    Image* panel = UIFactory::CreateImage("ToastPanel", canvas->transform(), {0.5f, 1.0f}, {0, -110},
                                          {1100, 170}, Color(0.08f, 0.09f, 0.12f, 0.92f));
    panel->raycastTarget = false;  // a toast never takes a tap
    Text* title =
        UIFactory::CreateText("ToastTitle", panel->transform(), "", 46, {0.5f, 1.0f}, {0, -50}, {1040, 60});
    title->bold = true;
    title->color = Color::white;
    Text* text =
        UIFactory::CreateText("ToastText", panel->transform(), "", 38, {0.5f, 0.0f}, {0, 55}, {1040, 60});
    text->color = Color(1, 1, 1, 0.85f);
    toastRoot_ = canvas->gameObject();
    toastTitle_ = title;
    toastText_ = text;
}

void LocalNotifications::ShowToast(const LocalNotification& n) {
    EnsureToast();
    // With no engine there is no toast to fill. toastLeft_ then stays at or below zero, and the
    // next Tick goes on to the next entry.
    if (!toastRoot_) return;
    toastTitle_->text = n.title;
    toastText_->text = n.text;
    toastRoot_->SetActive(true);
    toastLeft_ = kToastSeconds;
}
