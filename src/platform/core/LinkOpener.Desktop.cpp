#include "platform/core/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

extern char** environ;

bool OpenLinkExternally(const std::string& url) {
    // xdg-open with an argument vector: the link is one argument and never reaches a shell.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return false;
    // Reap it off the main thread so a slow opener never stalls a frame.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
