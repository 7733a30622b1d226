#pragma once
// Frame timing for windowed runs: each frame's delta is the measured time since the previous frame,
// clamped so a stall (a dragged window, a breakpoint) does not fling the game forward, and an optional
// frame-rate cap is met by sleeping until the frame's slot ends rather than spinning.
#include <chrono>
#include <optional>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr float kMaxFrameTime = 0.25f;  // s; longer frames count as this long

    // firstFrameTime: delta of the first frame, which has no previous frame to measure from (s).
    explicit FramePacer(float firstFrameTime = 1.0f / 60.0f) : firstFrameTime_(firstFrameTime) {}

    // Call when a frame starts; returns its delta time in seconds, within [0, kMaxFrameTime].
    float BeginFrame(Clock::time_point now);
    // After the frame's work: when to wake for the next one, or none to go on at once. A cap applies
    // only with a target rate (> 0) and vsync off, since a synced swap already paces the loop.
    [[nodiscard]] std::optional<Clock::time_point> WakeTime(Clock::time_point now, int targetFrameRate,
                                                            int vSyncCount) const;

private:
    float firstFrameTime_;
    std::optional<Clock::time_point> frameStart_;
};
