#pragma once

class InputModule;

// Where input comes from: the SDL event queue, or a script (tests, the autoplay driver).
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Called once a frame before Update; feeds this frame's events with InputModule::Feed.
    virtual void Poll(InputModule& input) = 0;
    // Gamepad rumble, both motors 0..1; backends without a pad that can rumble ignore it.
    virtual void Rumble(float /*low*/, float /*high*/, float /*seconds*/) {}
};
