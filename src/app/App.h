#pragma once
#include <cstdint>
#include <string>

#include "app/Autoplay.h"

struct AppOptions {
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;
    uint64_t seed = 1;
    std::string screenshot;
    int frames = -1;  // run this many frames then quit; -1 = until quit
    std::string scene;
    bool skipSplash = false;
    float frameTime = 1.0f / 60.0f;  // s per frame in headless runs
    bool fixedFrameTime = false;     // --frame-time was given: windowed runs step by it too
    int width = 1280, height = 720;  // window size in pixels
    bool fullscreen = false;
    float adsFill = 1.0f;             // share of ad requests the local ad network fills, 0..1
    bool stats = false;               // log the frame statistics once a second
    bool plainRender = false;         // draw without the renderer's savings
    std::string quality;              // low, medium or high for this run only; empty: the saved choice
    // Share of the window's width and height the scene is drawn at, 0.25..1; 0: the platform's choice
    // (the full window on the desktop, picked from the frame times in a browser).
    float renderScale = 0.0f;
    bool checkContent = false;        // check every level file, print one line each, exit
    std::string autoplayLog;          // with --check-content: autoplay JSON lines to report careful runs from
    AutoplayOptions autoplayOptions;  // with --autoplay: --theme, --level, --policy
    std::string replay;               // --replay: the replay file to play back
    // Online services; empty / negative: the value from services.json in the data directory, else the default.
    std::string configUrl;
    std::string commonConfigUrl;
    std::string analyticsUrl;
    std::string storeUrl;
    int androidApi = -1;
    std::string notificationPermission;
};

// Parses the command line. Returns -1 to go on, else the exit code (help, bad flags).
int ParseCommandLine(int argc, char** argv, AppOptions& out);

// Runs the game with these options; returns the process exit code.
int RunApp(const AppOptions& options);
