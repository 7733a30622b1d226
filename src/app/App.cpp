#include "app/App.h"

#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "platform/core/Core.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/SceneRegistry.h"

namespace {
void OnSignal(int) { Application::Quit(); }
}  // namespace

int ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Coaster Drive: drive a roller-coaster train to the park before the time runs out."};
    app.add_flag("--headless", o.headless, "Run without a window, sound or GPU (same game, fixed frame time)");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in driver play and print one JSON line per level");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, logs and screenshots")->type_name("DIR");
    app.add_option("--seed", o.seed, "Seed for everything random in the run")->type_name("N");
    app.add_option("--screenshot", o.screenshot, "Write the last rendered frame to this PNG and exit")
        ->type_name("FILE");
    app.add_option("--frames", o.frames, "Run this many frames, then quit")->type_name("N")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", o.scene, "Start in this scene instead of the first one")->type_name("NAME");
    app.add_flag("--skip-splash", o.skipSplash, "Skip the splash video");
    app.add_option("--frame-time", o.frameTime, "Seconds per frame in headless runs")
        ->type_name("S")
        ->check(CLI::Range(0.001f, 0.25f));
    app.set_version_flag("--version", std::string("coaster ") + COASTER_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return -1;
}

int RunApp(const AppOptions& o) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    auto dataDir = ResolveDataDir(o.dataDir);
    Application::persistentDataPath = dataDir;
    Log::SetFile((dataDir / "coaster.log").string());
    PlayerPrefs::OpenDefault(dataDir);

    Engine engine(EngineConfig{o.headless});
    RegisterGameScenes();
    if (!o.scene.empty()) {
        if (!SceneManager::HasScene(o.scene)) {
            std::cerr << "coaster: unknown scene '" << o.scene << "'\n";
            return 2;
        }
        SceneManager::LoadScene(o.scene);
    } else {
        SceneManager::LoadScene(0);
    }

    int64_t frame = 0;
    while (!Application::quitRequested()) {
        engine.Frame(o.frameTime);
        ++frame;
        if (o.frames >= 0 && frame >= o.frames) break;
    }
    engine.Shutdown();
    PlayerPrefs::Close();
    Log::Info("Ran " + std::to_string(frame) + " frames");
    return 0;
}
