#pragma once
#include <filesystem>
#include <string>

// Process-wide settings and requests the game makes of the host.
struct Application {
    static inline int targetFrameRate = -1;  // frames per second the host aims for; -1 = display rate
    static inline bool isHeadless = false;
    static inline std::string version = "0.1.0";
    static inline std::filesystem::path persistentDataPath;

    // Asks the host to end the run after this frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();

    // Hands an http(s) link to the desktop's opener without a shell. Returns false (and logs) when the
    // link is not http(s) or the opener cannot be started. Tests replace the opener.
    static bool OpenURL(const std::string& url);
    using UrlOpener = bool (*)(const std::string& url);
    static void SetUrlOpener(UrlOpener opener);
};

// Graphics quality level read by the renderer (2 low, 3 medium, 4 high, as the settings screen offers).
struct QualitySettings {
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int GetQualityLevel();
    static inline int vSyncCount = 1;
};

// Size of the drawing surface in pixels (the window, or the headless target).
struct Screen {
    static inline int width = 1920;
    static inline int height = 1080;
    static inline bool fullScreen = false;
    static inline float dpi = 96.0f;
};
