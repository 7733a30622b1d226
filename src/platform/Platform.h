#pragma once
// Sets the engine up for one run: the window (unless headless), the engine and its modules in frame
// order, then whatever the program installed to run on every new platform (the game registers its
// content there). The app, the autoplay driver and tests all start the game through this one class, so
// a headless test runs the same wiring as a player's window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Engine;
class InputModule;
class Renderer;
class ScriptedInputBackend;
class Window;

struct PlatformOptions {
    bool headless = false;
    int width = 1280, height = 720;  // window size in pixels; the drawing surface size when headless
    std::string title = "Coaster Drive";
    uint64_t seed = 1;  // seeds everything random in the run
};

class Platform {
public:
    // A windowed request without a display or a GL 3.3 context logs a warning and runs headless.
    explicit Platform(const PlatformOptions& options);
    // Tears the engine down first (its renderer frees GL objects while the context lives), then the window.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Engine& engine() { return *engine_; }
    Renderer* renderer() const { return renderer_; }
    InputModule* input() const { return input_; }
    // The window, or none when headless.
    Window* window() const { return window_.get(); }
    // True when running without a window, asked for or fallen back to.
    bool headless() const { return headless_; }
    // The scripted input backend of a headless run, or none.
    ScriptedInputBackend* scripted() const;

    // Runs at the end of every platform's set-up, once its engine is current. The engine knows no game:
    // the game's start-up installs its content registration here.
    static void SetStartup(std::function<void(Platform&)> startup);

private:
    void AddModules();
    static std::function<void(Platform&)>& Startup();

    bool headless_ = true;
    // Declared before the engine so it is destroyed after it.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    Renderer* renderer_ = nullptr;
    InputModule* input_ = nullptr;
};
