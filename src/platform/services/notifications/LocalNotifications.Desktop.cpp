/*
 * Shows a notification by starting an external command: it looks for a session bus address and for
 * the program on PATH, then spawns it with the given arguments.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/services/notifications/LocalNotifications.h"

extern char** environ;

namespace {

bool ExecutableOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::error_code ec;
            auto candidate = std::filesystem::path(dir) / name;
            // The error_code overload makes an unreadable directory count as no match instead of
            // throwing.
            if (std::filesystem::is_regular_file(candidate, ec)) return true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

bool SpawnNotifier(const std::vector<std::string>& args) {
    // The desktop's service answers on the session bus; without one notify-send would only fail.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An unset and an empty bus address both count as no service, and false sends the caller to
    // the toast.
    if (!bus || !*bus || args.empty() || !ExecutableOnPath(args[0])) return false;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The detached thread reaps the child, so no zombie stays behind and the caller need not wait.
    // True therefore means started, not shown.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

LocalNotifications::Launcher LocalNotifications::DesktopLauncher() {
    return &SpawnNotifier;
}
