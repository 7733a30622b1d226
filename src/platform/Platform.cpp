#include "platform/Platform.h"

#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Core.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/net/NetModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/ads/AdsModule.h"
#include "platform/services/OnlineServices.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/StatsOverlay.h"
#include "platform/ui/UIModule.h"

namespace {

// On a Linux desktop SDL needs an X or Wayland display unless a driver was picked by hand; checking first
// turns "no display" into one clear line instead of a chain of video errors.
bool DisplayMayExist() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

}  // namespace

Platform::Platform(const PlatformOptions& options) : headless_(options.headless) {
    if (!headless_) {
        if (!DisplayMayExist()) {
            Log::Warning("No display found: running headless");
            headless_ = true;
        } else if (window_ = Window::Open(options.width, options.height, options.title); !window_) {
            Log::Warning("No window with GL 3.3 could be opened: running headless");
            headless_ = true;
        }
    }
    if (headless_) {
        // The surface UI layout and scripted taps measure against.
        Screen::width = options.width;
        Screen::height = options.height;
        Screen::fullScreen = false;
    }
    engine_ = std::make_unique<Engine>(EngineConfig{headless_, options.seed});
    AddModules();
    if (Startup()) Startup()(*this);
}

std::function<void(Platform&)>& Platform::Startup() {
    static std::function<void(Platform&)> startup;
    return startup;
}

void Platform::SetStartup(std::function<void(Platform&)> startup) { Startup() = std::move(startup); }

Platform::~Platform() {
    engine_.reset();
    window_.reset();
}

ScriptedInputBackend* Platform::scripted() const {
    return input_ ? input_->scripted() : nullptr;
}

void Platform::AddModules() {
    // Frame order: input before Update; physics in the fixed steps; audio, tweens then UI after
    // LateUpdate (the UI lays out what tweens moved); the renderer last so it draws the UI's list.
    input_ = engine_->AddModule(InputModule::Create(headless_));
    // Ad answers posted to the main thread land before the game's Update.
    engine_->AddModule(std::make_unique<AdsModule>());
    if (SdlInputBackend* sdl = input_->sdl()) {
        Engine* engine = engine_.get();
        sdl->onResize = [](int w, int h) {
            if (Window* win = Window::Get()) win->OnResized(w, h);
        };
        sdl->onToggleFullscreen = [] {
            if (Window* win = Window::Get()) win->SetFullscreen(!win->fullscreen());
        };
        sdl->onApplicationPause = [engine](bool paused) { engine->SendApplicationPause(paused); };
    }
    // Web answers and service callbacks land before Update, so game code sees them in the same frame.
    engine_->AddModule(std::make_unique<NetModule>());
    engine_->AddModule(std::make_unique<OnlineServices>());
    engine_->AddModule(std::make_unique<PhysicsWorld>());
    engine_->AddModule(AudioModule::Create(headless_));
    engine_->AddModule(std::make_unique<TweenSystem>());
    engine_->AddModule(std::make_unique<UIModule>());
    engine_->AddModule(std::make_unique<StatsOverlay>());  // its panel over the UI
    renderer_ = engine_->AddModule(Renderer::Create(headless_));
}
