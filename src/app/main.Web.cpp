// The browser's entry point: the page's animation frames drive the host, one Tick per frame.
#include <emscripten.h>

#include <string>

#include "app/App.h"
#include "app/GameStartup.h"
#include "app/Host.h"
#include "level/ThemeLevel.h"
#include "platform/core/Core.h"

namespace {
GameHost* g_host = nullptr;  // lives as long as the page
int g_landscape = -1;        // what the page was last asked for

bool InRide() {
    const std::string& scene = SceneManager::GetActiveScene().name;
    for (int theme = 1; theme <= 3; ++theme)
        if (scene == ThemeLevel::Scene(theme)) return true;
    return false;
}

// The ride is played on its side and the menus upright: the page locks the screen where it may.
void FollowOrientation() {
    const int want = InRide() ? 1 : 0;
    if (want == g_landscape) return;
    g_landscape = want;
    MAIN_THREAD_ASYNC_EM_ASM({
        if (window.coasterSetLandscape) window.coasterSetLandscape($0 !== 0);
    }, want);
}

void Frame(void*) {
    if (g_host->Tick()) {
        FollowOrientation();
        return;
    }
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
    InstallGameStartup();
    g_host = new GameHost(options);
    // 0 frames per second: the browser's animation frames; no simulated infinite loop, so main returns
    // and the runtime lives on.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, false);
    return 0;
}
