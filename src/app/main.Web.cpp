// The browser's entry point: the page's animation frames drive the host, one Tick per frame.
#include <emscripten.h>

#include "app/App.h"
#include "app/Host.h"

namespace {
GameHost* g_host = nullptr;  // lives as long as the page

void Frame(void*) {
    if (g_host->Tick()) return;
    const int rc = g_host->Stop();
    emscripten_cancel_main_loop();
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.coasterExited) Module.coasterExited($0);
    }, rc);
}
}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (int rc = ParseCommandLine(argc, argv, options); rc >= 0) return rc;
    g_host = new GameHost(options);
    // 0 frames per second: the browser's animation frames; no simulated infinite loop, so main returns
    // and the runtime lives on.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, false);
    return 0;
}
