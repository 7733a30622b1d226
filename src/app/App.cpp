#include "app/App.h"
#include "app/Host.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/FramePacer.h"
#include "app/GameStartup.h"
#include "content/LevelContentCheck.h"
#include "level/Replay.h"
#include "level/ReplayModule.h"
#include "menus/MarlowindGame_Settings.h"
#include "menus/SaveWarning.h"
#include "menus/VideoController.h"
#include "platform/Platform.h"
#include "platform/core/Core.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/Storage.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/ads/AdsModule.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/StatsOverlay.h"
#include "scenes/SceneRegistry.h"

namespace {
// The first Ctrl-C or SIGTERM ends the run after the frame, through the same quit as the window's close
// button; a second one, should that shutdown hang, ends the process at once.
void OnSignal(int sig) {
    Application::Quit();
    std::signal(sig, SIG_DFL);
}

constexpr int kScreenshotFrames = 3;  // frames run before a screenshot when --frames is not given

// Writes the last frame to `path`, drawing one more frame when the renderer has none to give yet.
bool TakeScreenshot(Platform& platform, const std::string& path, float frameTime) {
    std::error_code ec;
    std::filesystem::remove(path, ec);  // a stale file must not pass for a new one
    Renderer* renderer = platform.renderer();
    if (!renderer || !renderer->RequestScreenshot(path)) return false;
    if (!std::filesystem::exists(path, ec)) platform.engine().Frame(frameTime);
    return std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0;
}

// Loads every level file and checks it; 0 when all are sound.
int CheckContent(const std::string& autoplayLog) {
    // The game's parts register the trigger extensions and prefabs the files may name.
    Platform platform(PlatformOptions{true, 64, 64, "Coaster Drive"});
    RegisterGameScenes();
    const int rc = LevelContentCheck::Run(std::cout, autoplayLog);
    platform.engine().Shutdown();
    return rc;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, AppOptions& o) {
    // Ranges compare false against NaN, so a number must be finite before its range is checked.
    const CLI::Validator kFinite(
        [](std::string& text) -> std::string {
            char* stop = nullptr;
            const double value = std::strtod(text.c_str(), &stop);
            if (stop != text.c_str() && !std::isfinite(value)) return "Value " + text + " is not a finite number";
            return {};
        },
        "FINITE");
    CLI::App app{"Coaster Drive: drive a roller-coaster train to the park before the time runs out."};
    app.add_flag("--headless", o.headless,
                 "Run without a window, sound or GPU (same game, fixed frame time)");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in driver play and print one JSON line per level");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, logs and screenshots")->type_name("DIR");
    app.add_option_function<std::string>(
           "--seed",
           [&o](const std::string& text) {
               // Read by hand: a negative number must not wrap into a huge seed, nor a long one saturate.
               const char* end = text.data() + text.size();
               uint64_t seed = 0;
               const auto [stop, ec] = std::from_chars(text.data(), end, seed);
               if (text.empty() || ec != std::errc() || stop != end)
                   throw CLI::ValidationError("--seed", "\"" + text.substr(0, 32) +
                                                            "\" is not a whole number from 0 to " +
                                                            std::to_string(UINT64_MAX));
               o.seed = seed;
           },
           "Seed for everything random in the run")
        ->type_name("N");
    app.add_option("--screenshot", o.screenshot, "Write the last rendered frame to this PNG and exit")
        ->type_name("FILE");
    app.add_option("--frames", o.frames, "Run this many frames, then quit")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--scene", o.scene, "Start in this scene instead of the first one")->type_name("NAME");
    app.add_flag("--skip-splash", o.skipSplash, "Skip the splash video");
    auto* frameTime = app.add_option("--frame-time", o.frameTime,
                                     "Seconds per frame in headless runs (in a window too, when given)")
        ->type_name("S")
        ->check(kFinite)
        ->check(CLI::Range(0.001f, 0.25f));
    app.add_option("--width", o.width, "Window width in pixels")
        ->type_name("PX")
        ->check(CLI::Range(64, 16384));
    app.add_option("--height", o.height, "Window height in pixels")
        ->type_name("PX")
        ->check(CLI::Range(64, 16384));
    app.add_flag("--fullscreen", o.fullscreen, "Start in full-screen mode (F11 toggles)");
    app.add_option("--ads-fill", o.adsFill,
                   "Share of ad requests the local ad network fills (0 = every load fails)")
        ->type_name("RATE")
        ->check(kFinite)
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--config-url", o.configUrl, "Address of the game's remote configuration document")
        ->type_name("URL");
    app.add_option("--common-config-url", o.commonConfigUrl, "Address of the shared remote configuration document")
        ->type_name("URL");
    app.add_option("--analytics-url", o.analyticsUrl, "Upload analytics events in batches to this address")
        ->type_name("URL");
    app.add_option("--store-url", o.storeUrl, "The game's store page (rating and update prompts)")->type_name("URL");
    app.add_option("--android-api", o.androidApi, "Android API level the device reports")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    app.add_option("--notification-permission", o.notificationPermission,
                   "How a notification permission request is settled")
        ->check(CLI::IsMember({"ask", "granted", "denied"}));
    app.add_flag("--stats", o.stats,
                 "Log frame time (mean, p95), draws, triangles and state changes of each pass once a second");
    app.add_flag("--plain-render", o.plainRender,
                 "Draw without the renderer's savings (kept shadow map), for comparing pictures and figures");
    app.add_option("--quality", o.quality, "Graphics quality for this run (not saved)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    app.add_option("--render-scale", o.renderScale,
                   "Draw the 3D scene at this share of the window's size, stretched over it (the 2D list stays "
                   "sharp)")
        ->type_name("S")
        ->check(kFinite)
        ->check(CLI::Range(0.25f, 1.0f));
    app.add_flag("--check-content", o.checkContent,
                 "Check every level file, print one line per level and exit (1 on any problem)");
    app.add_option("--autoplay-log", o.autoplayLog,
                   "With --check-content: a file of autoplay JSON lines; each level's line adds the careful "
                   "driver's spare time from its last careful run")
        ->type_name("FILE");
    AddAutoplayOptions(app, o.autoplayOptions);
    app.add_option("--replay", o.replay,
                   "Play a recorded level back and print its JSON line as autoplay does")
        ->type_name("FILE");
    app.set_version_flag("--version", std::string("coaster ") + COASTER_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; any bad flag is a usage error, told in one line that names it.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n' || c == '\r') c = ' ';
        std::cerr << "coaster: " << what << "\n";
        return 2;
    }
    o.fixedFrameTime = frameTime->count() > 0;
    for (const std::string* url : {&o.configUrl, &o.commonConfigUrl, &o.analyticsUrl, &o.storeUrl}) {
        if (!url->empty() && !IsHttpUrl(*url)) {
            std::cerr << "coaster: not an http(s) address: " << RedactUrl(*url) << "\n";
            return 2;
        }
    }
    if (o.autoplayOptions.fromMenu && !o.autoplay) {
        std::cerr << "coaster: --from-menu is a way for --autoplay to reach its levels; add --autoplay\n";
        return AutoplayDriver::kExitBadArguments;
    }
    if (!o.replay.empty()) {
        // A replay brings its own level, seed, screen and save.
        if (o.autoplay) {
            std::cerr << "coaster: --replay plays a recorded ride; leave out --autoplay\n";
            return AutoplayDriver::kExitBadArguments;
        }
        if (!o.dataDir.empty()) {
            std::cerr << "coaster: --replay plays on a store of its own, made from the recorded one; leave out "
                         "--data-dir\n";
            return AutoplayDriver::kExitBadArguments;
        }
    }
    if (o.autoplay) {
        // With no levels named, the demo plays the start of the first theme.
        if (o.autoplayOptions.levels.empty()) o.autoplayOptions.levels = {1, 2, 3};
        if (auto problem = ValidateAutoplayOptions(o.autoplayOptions)) {
            std::cerr << "coaster: " << *problem << "\n";
            return AutoplayDriver::kExitBadArguments;
        }
    }
    return -1;
}

void OpenRunContext(const AppOptions& o, const std::filesystem::path& dataDir) {
    Application::persistentDataPath = dataDir;
    Log::SetFile((dataDir / "coaster.log").string());
    PlayerPrefs::OpenDefault(dataDir);
    ServiceSettings& services = ServiceSettings::current();
    ServiceSettings::LoadFile(dataDir / ServiceSettings::kFileName, services);
    if (!o.configUrl.empty()) services.gameConfigUrl = o.configUrl;
    if (!o.commonConfigUrl.empty()) services.commonConfigUrl = o.commonConfigUrl;
    if (!o.analyticsUrl.empty()) services.analyticsUrl = o.analyticsUrl;
    if (!o.storeUrl.empty()) services.storeUrl = o.storeUrl;
    if (o.androidApi > 0) services.androidApiLevel = o.androidApi;
    if (!o.notificationPermission.empty())
        services.notificationPermission = o.notificationPermission;
    else if (o.autoplay)
        services.notificationPermission = "granted";  // the driver answers no system dialogs
}

GameHost::GameHost(const AppOptions& options) : options_(options), pacer_(options.frameTime) {
    AppOptions& o = options_;
    if (!o.screenshot.empty() && o.frames < 0) o.frames = kScreenshotFrames;
    std::optional<Replay::Recording> replay;
    if (!o.replay.empty()) {
        Replay::ParseResult loaded = Replay::Load(o.replay, COASTER_VERSION);
        if (!loaded.recording) {
            std::cerr << "coaster: --replay " << o.replay << ": " << loaded.error << "\n";
            exitCode_ = kExitBadReplay;
            return;
        }
        replay = std::move(loaded.recording);
        // The ride plays where it was recorded: its seed, its screen, its level.
        o.seed = replay->seed;
        o.width = replay->width;
        o.height = replay->height;
        o.autoplay = true;
        o.autoplayOptions = AutoplayOptions{};
        o.autoplayOptions.theme = replay->theme;
        o.autoplayOptions.levels = {replay->level};
        o.autoplayOptions.policy = AutoplayPolicyKind::Idle;
        o.autoplayOptions.reportedPolicy = replay->driver;
    }
    // Autoplay plays to its own ends; without a folder named for it, it must not write into the player's
    // save, so it gets a fresh store that goes when the run ends.
    if (o.autoplay && o.dataDir.empty()) {
        scratch_ = MakeTemporaryDataDir();
        if (scratch_.empty()) {
            std::cerr << "coaster: autoplay: could not make a temporary folder for its store; give --data-dir\n";
            exitCode_ = 1;
            return;
        }
        if (!replay)
            std::cerr << "coaster: autoplay without --data-dir plays on a fresh temporary store (" << scratch_.string()
                      << "); your saved progress is not touched\n";
    }
    const std::filesystem::path dataDir = scratch_.empty() ? ResolveDataDir(o.dataDir) : scratch_;
    OpenRunContext(o, dataDir);
    if (replay) {
        for (const auto& [key, value] : replay->prefs) {
            if (const int* number = std::get_if<int>(&value))
                PlayerPrefs::SetInt(key, *number);
            else
                PlayerPrefs::SetString(key, std::get<std::string>(value));
        }
    }

    platform_ = std::make_unique<Platform>(PlatformOptions{o.headless, o.width, o.height, "Coaster Drive", o.seed});
    Platform& platform = *platform_;
    if (!o.screenshot.empty() && platform.headless()) {
        std::cerr << "coaster: no screenshot written to " << o.screenshot << ": screenshots need a window\n";
        exitCode_ = 1;
        o.screenshot.clear();
        return;
    }
    if (o.fullscreen && platform.window()) platform.window()->SetFullscreen(true);
    if (auto* ads = platform.engine().GetModule<AdsModule>()) ads->network().settings.fillRate = o.adsFill;
    // Nobody looks at a headless run's picture, unless its figures are asked for.
    if (platform.headless() && platform.renderer()) platform.renderer()->SetSceneWalk(o.stats);
    if (o.plainRender && platform.renderer()) platform.renderer()->optimisations = RenderOptimisations::None();
    if (o.renderScale > 0.0f && platform.renderer()) platform.renderer()->renderScale = o.renderScale;
    if (StatsOverlay* overlay = platform.engine().GetModule<StatsOverlay>()) overlay->logEachSecond = o.stats;

    // Added after the platform's modules: its end-of-frame hook runs after they drew.
    replay_ = platform.engine().AddModule(std::make_unique<ReplayModule>());
    if (replay) {
        replay_->Arm(std::move(*replay), false, !platform.headless());
    } else {
        replay_->dataDir = dataDir;
        if (o.autoplay) replay_->driver = AutoplayPolicyName(o.autoplayOptions.policy);
    }

    RegisterGameScenes();
    MarlowindGame_Settings::ApplySavedQuality();
    if (!o.quality.empty())
        QualitySettings::SetQualityLevel(o.quality == "low"      ? MarlowindGame_Settings::kLow
                                         : o.quality == "medium" ? MarlowindGame_Settings::kMedium
                                                                 : MarlowindGame_Settings::kHigh,
                                         true);
    VideoController::skipSplash = o.skipSplash;
    if (o.autoplay) {
        // The driver sets the level up itself and goes through the loading screen, or, from the menu,
        // starts where a player does.
        driver_ = std::make_unique<AutoplayDriver>(o.autoplayOptions);
        if (o.autoplayOptions.fromMenu) SceneManager::LoadScene(0);
    } else if (!o.scene.empty()) {
        if (!SceneManager::HasScene(o.scene)) {
            std::cerr << "coaster: unknown scene '" << o.scene << "'\n";
            exitCode_ = 2;
            return;
        }
        SceneManager::LoadScene(o.scene);
    } else {
        SceneManager::LoadScene(0);
    }
    SaveWarning::CreatePersistent();
    running_ = true;
}

GameHost::~GameHost() { Stop(); }

bool GameHost::Tick() {
    if (!running_) return false;
    const AppOptions& o = options_;
    if (Application::quitRequested() || (o.frames >= 0 && frames_ >= o.frames) || (driver_ && driver_->done())) {
        running_ = false;
        return false;
    }
    Engine& engine = platform_->engine();
    // Fixed steps keep headless runs (and windowed ones given --frame-time) reproducible.
    const bool fixed = platform_->headless() || o.fixedFrameTime;
    const float live = fixed ? o.frameTime : pacer_.BeginFrame(FramePacer::Clock::now());
    // A replay's frames take the times they were recorded with.
    const float dt = replay_ ? replay_->NextFrameTime(live) : live;
    replayPace_ = replay_ && replay_->playing() ? dt : 0.0f;
    frameStart_ = FramePacer::Clock::now();
    engine.Frame(dt);
    if (driver_) driver_->Frame();
    ++frames_;
    // What this frame committed to the store is kept before the next one.
    Storage::Flush();
    return true;
}

std::optional<FramePacer::Clock::time_point> GameHost::WakeTime() const {
    if (!running_ || platform_->headless() || options_.fixedFrameTime) return std::nullopt;
    // Watching in a window: a recorded frame lasts as long as it did.
    if (replayPace_ > 0.0f) {
        const auto wake = frameStart_ + std::chrono::duration_cast<FramePacer::Clock::duration>(
                                            std::chrono::duration<double>(replayPace_));
        return wake > FramePacer::Clock::now() ? std::optional(wake) : std::nullopt;
    }
    return pacer_.WakeTime(FramePacer::Clock::now(), Application::targetFrameRate, QualitySettings::vSyncCount);
}

int GameHost::Stop() {
    if (stopped_) return exitCode_;
    stopped_ = true;
    running_ = false;
    if (driver_) exitCode_ = driver_->exitCode();
    if (platform_) {
        if (!options_.screenshot.empty() && !TakeScreenshot(*platform_, options_.screenshot, options_.frameTime)) {
            std::cerr << "coaster: could not write the screenshot " << options_.screenshot << "\n";
            exitCode_ = 1;
        }
        platform_->engine().Shutdown();
        Log::Info("Ran " + std::to_string(frames_) + " frames");
        driver_.reset();
        replay_ = nullptr;
        platform_.reset();
    }
    PlayerPrefs::Close();
    if (!scratch_.empty()) {
        Log::SetFile("");
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }
    return exitCode_;
}

int RunApp(const AppOptions& o) {
    InstallGameStartup();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (o.checkContent) {
        OpenRunContext(o, ResolveDataDir(o.dataDir));
        // The game is torn down before the store closes: objects may save as they go.
        int rc = CheckContent(o.autoplayLog);
        PlayerPrefs::Close();
        return rc;
    }
    GameHost host(o);
    while (host.Tick()) {
        if (auto wake = host.WakeTime()) std::this_thread::sleep_until(*wake);
    }
    return host.Stop();
}
