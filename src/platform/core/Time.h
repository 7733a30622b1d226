#pragma once
#include <cstdint>

// Frame timing as game code reads it. Written only by the engine, except timeScale (and fixedDeltaTime).
struct Time {
    static inline float deltaTime = 0.0f;          // s of game time this frame (fixedDeltaTime in a fixed step)
    static inline float unscaledDeltaTime = 0.0f;  // s of real time this frame
    static inline float fixedDeltaTime = 0.02f;    // s of game time per fixed step
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // s; caps how far one frame advances game time
    static inline float time = 0.0f;               // s of game time since start (fixedTime inside a fixed step)
    static inline float unscaledTime = 0.0f;       // s of real time since start
    static inline float fixedTime = 0.0f;          // s of game time at the latest fixed step
    static inline float timeScale = 1.0f;          // 0 freezes fixed steps, game time and game-time delays
    static inline float realtimeSinceStartup = 0.0f;
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;
};
