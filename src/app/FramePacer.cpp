/*
 * Measures each frame from the start of the one before and works out when the next is due;
 * WakeTime counts from the start BeginFrame stored, so BeginFrame comes first.
 */
#include "app/FramePacer.h"

#include <algorithm>

float FramePacer::BeginFrame(Clock::time_point now) {
    float dt = firstFrameTime_;
    if (frameStart_) dt = std::chrono::duration<float>(now - *frameStart_).count();
    frameStart_ = now;
    return std::clamp(dt, 0.0f, kMaxFrameTime);
}

std::optional<FramePacer::Clock::time_point> FramePacer::WakeTime(Clock::time_point now, int targetFrameRate,
                                                                  int vSyncCount) const {
    if (targetFrameRate <= 0 || vSyncCount > 0 || !frameStart_) return std::nullopt;
    auto slot =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    // At 50 frames per second the slot is 20 ms, so 12 ms of work leaves 8 to wait; an overrun
    // gets no wake time.
    auto wake = *frameStart_ + slot;
    if (wake <= now) return std::nullopt;
    return wake;
}
