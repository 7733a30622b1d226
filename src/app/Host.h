#pragma once
// Owns one run of the game and hands its frames to whoever drives the loop: the desktop calls Tick() in
// its own loop (sleeping until WakeTime between frames), a browser page from its animation frames.
// Nothing inside a Tick blocks, so either loop stays in charge of time.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/App.h"
#include "app/FramePacer.h"

class AutoplayDriver;
class Platform;
class ReplayModule;

class GameHost {
public:
    // Opens the data directory's store and settings (a temporary one for an autoplay run given none) and
    // starts the game in its first scene.
    explicit GameHost(const AppOptions& options);
    // Stops the run if Stop was not called.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Runs one frame; false once the run is over (quit asked, the frame budget spent, the autoplay
    // driver done, or the start failed), after which Tick does nothing.
    bool Tick();
    // With a frame-rate cap and no vsync, when the next frame should start; none to go on at once.
    [[nodiscard]] std::optional<FramePacer::Clock::time_point> WakeTime() const;
    // Ends the run: the screenshot asked for, the engine's shutdown, then the store's close (objects
    // may save while they are torn down). Returns the process exit code; later calls return it again.
    int Stop();

    [[nodiscard]] int64_t framesRun() const { return frames_; }
    // A replay file that cannot be played: the exit code.
    static constexpr int kExitBadReplay = 2;
    [[nodiscard]] Platform* platform() const { return platform_.get(); }

private:
    AppOptions options_;
    std::filesystem::path scratch_;  // an autoplay run's own store, removed at Stop; empty otherwise
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<AutoplayDriver> driver_;
    ReplayModule* replay_ = nullptr;  // owned by the engine
    float replayPace_ = 0.0f;         // s the replayed frame lasts in a window; 0 when none plays
    FramePacer::Clock::time_point frameStart_{};
    FramePacer pacer_;
    int64_t frames_ = 0;
    bool running_ = false;
    bool stopped_ = false;
    int exitCode_ = 0;
};

// Opens the store and the service settings of the run's data directory (the host does it itself; the
// content check, which starts no host, calls it directly).
void OpenRunContext(const AppOptions& options, const std::filesystem::path& dataDir);
