#include "platform/prefs/Storage.h"

#include <emscripten.h>

#include <atomic>

namespace {
std::atomic<bool> g_dirty{false};
}

void Storage::Committed() { g_dirty = true; }

void Storage::Flush() {
    if (!g_dirty.exchange(false)) return;
    // The page's copy step (web/coaster.js) queues a copy when one is already running.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.coasterPersist) Module.coasterPersist();
    });
}
