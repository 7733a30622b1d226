#include <emscripten.h>

#include "platform/services/notifications/AndroidDevice.h"
#include "platform/services/notifications/LocalNotifications.h"

namespace {

// The browser's Notification API when the player allowed it; false (the in-game toast) otherwise. The
// first refusal-free attempt asks for the permission, which the browser may grant for the next one.
bool ShowBrowserNotification(const std::vector<std::string>& args) {
    // The argument vector ends with "--", the title and the text.
    if (args.size() < 3 || args[args.size() - 3] != "--") return false;
    const std::string& title = args[args.size() - 2];
    const std::string& text = args.back();
    const int shown = MAIN_THREAD_EM_ASM_INT(
        {
            if (typeof Notification === "undefined") return 0;
            if (Notification.permission === "granted") {
                const title = UTF8ToString($0);
                const options = Object.assign({body: UTF8ToString($1)}, {tag: "coaster-drive"});
                try {
                    new Notification(title, options);
                    return 1;
                } catch (e) {
                    // Phones allow them only from the page's service worker.
                    const sw = navigator.serviceWorker;
                    if (!sw || !sw.controller) return 0;
                    sw.ready.then((r) => r.showNotification(title, options)).catch(() => {});
                    return 1;
                }
            }
            if (Notification.permission === "default" && !Module.coasterAskedNotify) {
                Module.coasterAskedNotify = true;
                Notification.requestPermission().catch(() => {});
            }
            return 0;
        },
        title.c_str(), text.c_str());
    return shown != 0;
}

// The player allowed notifications in the game's dialog: the browser asks too, at once, right after the
// tap (browsers may refuse a request long after any touch without showing it).
void AskBrowserToo(const std::string& permission, bool granted) {
    if (!granted || permission != "android.permission.POST_NOTIFICATIONS") return;
    MAIN_THREAD_ASYNC_EM_ASM({
        if (typeof Notification === "undefined" || Notification.permission !== "default") return;
        Module.coasterAskedNotify = true;
        Notification.requestPermission().catch(() => {});
    });
}

// Before main(): the device's dialogs exist only once the game runs.
const bool kAsksBrowser = (AndroidDevice::onPlayerAnswer = &AskBrowserToo, true);

}  // namespace

LocalNotifications::Launcher LocalNotifications::DesktopLauncher() {
    return &ShowBrowserNotification;
}
