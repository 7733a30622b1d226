// The browser's entry point: the page's animation frames drive the host, one Tick per frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "app/App.h"
#include "app/GameStartup.h"
#include "app/Host.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindGame_Settings.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Renderer.h"

namespace {
GameHost* g_host = nullptr;  // lives as long as the page
int g_landscape = -1;        // what the page was last asked for
bool g_hidden = false;       // the page is in the background: the game stands still
bool g_over = false;         // the run has ended
// A phone's GPU is weak: unless the command line fixed a render scale, the scene's resolution follows the
// time between animation frames (which the GPU's work holds back as well as the game's).
DynamicResolution* g_resolution = nullptr;
double g_lastFrameMs = 0.0;  // page clock at the last frame's start; 0: none yet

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

void Step() {
    if (g_over) return;
    if (g_host->Tick()) {
        FollowOrientation();
        return;
    }
    g_over = true;
    const int rc = g_host->Stop();
    emscripten_cancel_main_loop();
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.coasterExited) Module.coasterExited($0);
    }, rc);
}

void Frame(void*) {
    if (g_hidden) {
        g_lastFrameMs = 0.0;
        return;
    }
    const double now = emscripten_get_now();
    if (g_resolution && g_lastFrameMs > 0.0) {
        Renderer* renderer = g_host->platform() ? g_host->platform()->renderer() : nullptr;
        const float scale = g_resolution->AddFrame(static_cast<float>((now - g_lastFrameMs) / 1000.0));
        if (renderer) renderer->renderScale = scale;
    }
    g_lastFrameMs = now;
    Step();
}

// A hidden page may still get animation frames; the game stands still until it is shown. One more frame
// as it goes lets the game see its pause (and save) while the page can still run.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    const bool hidden = e->hidden != 0;
    if (hidden && !g_hidden) Step();
    g_hidden = hidden;
    return EM_FALSE;
}
}  // namespace

// For whoever drives the page: frames run and the game's clock (s), which stops while it is paused.
extern "C" EMSCRIPTEN_KEEPALIVE double coaster_frames() { return static_cast<double>(Time::frameCount); }
extern "C" EMSCRIPTEN_KEEPALIVE double coaster_game_time() { return Time::time; }
// What the game reads of touches and tilt this frame: the count, a touch's position in pixels from the
// bottom left (axis 0 x, 1 y), and the acceleration in g (axis 0..2).
extern "C" EMSCRIPTEN_KEEPALIVE int coaster_touch_count() { return Input::touchCount(); }
extern "C" EMSCRIPTEN_KEEPALIVE double coaster_touch(int index, int axis) {
    if (index < 0 || index >= Input::touchCount()) return -1;
    const Vector2 p = Input::GetTouch(index).position;
    return axis == 0 ? p.x : p.y;
}
extern "C" EMSCRIPTEN_KEEPALIVE double coaster_acceleration(int axis) {
    const Vector3 a = Input::acceleration();
    return axis == 0 ? a.x : axis == 1 ? a.y : a.z;
}
// What the last frame drew, for the page's benchmark: 0 draw calls, 1 shadow casters, 2 triangles,
// 3 the render scale, 6 the quality level; since the start: 4 mesh uploads, 5 texture uploads.
extern "C" EMSCRIPTEN_KEEPALIVE double coaster_render_stat(int which) {
    const Renderer* r = g_host && g_host->platform() ? g_host->platform()->renderer() : nullptr;
    if (!r) return -1;
    const RenderStats& s = r->stats();
    switch (which) {
        case 0: return s.drawCalls;
        case 1: return s.shadowCasters;
        case 2: return static_cast<double>(s.triangles);
        case 3: return s.renderScale;
        case 4: return static_cast<double>(s.meshUploads);
        case 5: return static_cast<double>(s.textureUploads);
        case 6: return s.quality;
        default: return -1;
    }
}

int main(int argc, char** argv) {
    AppOptions options;
    if (int rc = ParseCommandLine(argc, argv, options); rc >= 0) return rc;
    InstallGameStartup();
    // A phone's browser draws on a weak GPU: a first start plays at Low (no shadows; a ride frame costs
    // the GPU about a third less than at Medium). A choice saved in the settings, or --quality, wins.
    QualitySettings::SetQualityLevel(MarlowindGame_Settings::kLow);
    g_host = new GameHost(options);
    if (options.renderScale <= 0.0f) g_resolution = new DynamicResolution();
    // After the window's own listener, which tells the game it is hidden.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    // 0 frames per second: the browser's animation frames; no simulated infinite loop, so main returns
    // and the runtime lives on.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, false);
    return 0;
}
