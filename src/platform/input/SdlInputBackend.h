#pragma once
// Input from SDL: this backend is the only place in the process that polls SDL's event queue, so it
// also hands window events to the host through hooks (the lead connects them to the window).
#include <functional>
#include <memory>

#include "platform/input/InputBackend.h"
#include "platform/input/VirtualTilt.h"

class SdlInputBackend : public InputBackend {
public:
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Drawable size in pixels after Screen::width/height were updated.
    std::function<void(int, int)> onResize;
    std::function<void()> onToggleFullscreen;  // F11
    // Focus or app lost (true) and back (false); when unset, the engine's OnApplicationPause is sent.
    std::function<void(bool)> onApplicationPause;

    void Poll(InputModule& input) override;
    void Rumble(float low, float high, float seconds) override;

    bool hasAccelerometer() const;
    const VirtualTilt& keyboardTilt() const { return tilt_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    VirtualTilt tilt_;
    Vector3 lastTilt_;
    bool fedTilt_ = false;
};
